// The message window frmMessage: long texts, lists and tables, either as a
// window that stays on top and may be left open (modeless, no Cancel
// button) or as a modal dialog the user confirms, cancels or edits in.
// There is at most one; every opener replaces the one before.
//
// Forms: the text box txtMessage, the list ListMessage (sorted by a click
// on a column heading) and the grid control nwGrid (a read-only table).
// The visible one of the three tells the form, in that order.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "common/message_list.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class nwGrid;

class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    QPlainTextEdit* txtMessage;
    QTreeWidget* ListMessage;
    nwGrid* Grid;  // the control "nwGrid"
    QPushButton* cmdCopy;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The list shown: the window's own copy of the headings and rows, and
    // the rows in display order.
    void Fill_List(const std::vector<Message_List_Header_Data>& header, const Message_List_Rows& rows);
    const std::vector<int32_t>& Display_Order() const { return order_; }
    const std::vector<Message_List_Header_Data>& Header() const { return header_; }

    // A Tab / CR LF table in the grid, one layer named with the caption,
    // one fixed row and column (the numbers), nothing editable.  A table
    // without rows or columns shows one empty cell.
    // Each column is as wide as its longest text.
    void Fill_Grid(const std::string& caption, const std::string& table);
    // The width the grid's columns, the row numbers and the scroll bar take.
    int Grid_Width_Needed() const;

    // The text the copy button puts on the clipboard.
    std::string Copy_Text() const;
    // The text box's text with CR LF line ends.
    std::string Text() const;
    void Set_Text(const std::string& text);

    bool Modal_Form() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Show_Rows();
    void Sort_By(int column);

    std::vector<Message_List_Header_Data> header_;
    Message_List_Rows data_;
    std::vector<int32_t> order_;
};

// The open message window, or null.
frmMessage* Message_Window();

// A text.  edit false: modeless and on top, captioned, the text box showing
// the caption, an empty line and the text; the result is empty.  edit true:
// modal, the text alone, editable; the result is the edited text after OK,
// the text as given after Cancel or the close box.
std::string Show_Message(const std::string& text, const std::string& caption, bool edit);

// Message_List_Header and Message_List_Data as a list, modal or modeless.
// The window is as wide as the first row (at most half the screen) and
// never narrower than its design width.
std::string Show_Message_List(const std::string& caption, bool modal);

// A Tab / CR LF table (ending with an empty line) in the grid, modal or
// modeless.
std::string Show_Message_Grid(const std::string& caption, const std::string& table, bool modal);

// The common last step of the openers: shows the prepared window.
std::string Show_Message_Window(bool modal);
