/*
 * Calls the helpers that place windows and set up or read controls on real Qt widgets, and checks
 * the resulting geometry, selection and flags. Forms go beside the cursor or to a given frame
 * corner and are held on the screen's available area, from which the expected places near its
 * edges are mostly worked out. A frame placement is requested first and completed only after the
 * window is shown and events have run. Each test calls Test_App() first, as widgets need the
 * application object.
 */
#include "common/ui/placement.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTreeWidget>

#include "common/ui/testing/ui_testing.h"
#include "common/ui/updown.h"

namespace {

TEST(Placement, FormsAtTheCursorStayOnTheScreen) {
    Test_App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog form;
    form.resize(200, 100);
    QCursor::setPos(300, 300);
    // 0 puts the form 20 to the right of the cursor and centres it in height: 300 + 20 and 300 -
    // 100 / 2. With -1 it is centred both ways, so x becomes 300 - 200 / 2 = 200.
    Form_Position_at_Cursor(&form, 0);
    EXPECT_EQ(form.pos(), QPoint(320, 250));
    Form_Position_at_Cursor(&form, -1);
    EXPECT_EQ(form.pos(), QPoint(200, 250));
    // Unchecked, the form would start 15 beyond the right edge here, so it must be moved back
    // until its far edges lie inside.
    QCursor::setPos(screen.right() - 5, screen.bottom() - 5);
    Form_Position_at_Cursor(&form, 0);
    EXPECT_LT(form.x() + 200, screen.right());
    EXPECT_LT(form.y() + 100, screen.bottom());
    // Centred on this point the form would start at -100, -50; it is held at the corner.
    QCursor::setPos(0, 0);
    Form_Position_at_Cursor(&form, -1);
    EXPECT_EQ(form.pos(), QPoint(0, 0));
}

TEST(Placement, ControlHelpers) {
    Test_App();
    QComboBox combo;
    combo.resize(60, 24);
    combo.addItems({"a", "b"});
    Set_Combo_DropWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(), 60);  // all narrower: as wide as the box
    combo.addItem("とても長い項目の名前が入ります");
    Set_Combo_DropWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(),
              QFontMetrics(combo.font()).horizontalAdvance("とても長い項目の名前が入ります") + 20);
    Set_Combo_ListCount(&combo, 16);
    EXPECT_EQ(combo.maxVisibleItems(), 16);

    QListWidget list;
    list.addItems({"0", "1", "2", "3"});
    // Index 4 is one past the four rows, as after deleting the last of five, so the row before it
    // is taken. Index 2 still exists and is kept.
    Set_ListIndex_After_Delete(&list, 4);
    EXPECT_EQ(list.currentRow(), 3);
    Set_ListIndex_After_Delete(&list, 2);
    EXPECT_EQ(list.currentRow(), 2);
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    List_Select_All(&list, true);
    EXPECT_EQ(Get_List_Selected(&list), (std::vector<bool>{true, true, true, true}));
    List_Select_All(&list, false);
    EXPECT_EQ(Get_List_Selected(&list), (std::vector<bool>(4, false)));
    // A list selected before its window opens is shown with the window.
    QWidget window;
    auto* inner = new QListWidget(&window);
    inner->addItems({"a", "b"});
    inner->setSelectionMode(QAbstractItemView::MultiSelection);
    List_Select_All(inner, true);
    window.show();
    EXPECT_TRUE(inner->isVisible());
    EXPECT_EQ(Get_List_Selected(inner), (std::vector<bool>{true, true}));
    QListWidget empty;
    // An empty list yields one false and not an empty vector, so the size of the result is not
    // always the number of rows.
    EXPECT_EQ(Get_List_Selected(&empty), (std::vector<bool>{false}));
    Set_ListIndex_After_Delete(&empty, 0);
    EXPECT_EQ(empty.currentRow(), -1);

    QCheckBox a, b, c;
    a.setTristate(true);
    a.setCheckState(Qt::PartiallyChecked);
    b.setChecked(true);
    EXPECT_EQ(Get_CheckBox_Values({&a, &b, &c}), (std::vector<bool>{false, true, false}));

    QWidget holder;
    QRadioButton r0(&holder), r1(&holder), r3(&holder);
    // The null is a gap in the numbering and still counts, so r3 is reported as 3. The common
    // parent makes the buttons exclude each other.
    EXPECT_EQ(Get_Option_Index({&r0, &r1, nullptr, &r3}), -1);
    r3.setChecked(true);
    EXPECT_EQ(Get_Option_Index({&r0, &r1, nullptr, &r3}), 3);

    QTreeWidget view;
    for (int i = 0; i < 5; ++i) view.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(i)}));
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    EXPECT_EQ(Get_ListView_Selected(&view), -1);
    view.topLevelItem(1)->setSelected(true);
    view.topLevelItem(4)->setSelected(true);
    EXPECT_EQ(Get_ListView_Selected(&view), 4);

    QWidget panel;
    panel.show();
    // Qt hides a widget when its window flags are changed, so the helper has to show it again; the
    // checks of isVisible() are for that.
    Set_Window_ZOrder(&panel, 0);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.isVisible());
    Set_Window_ZOrder(&panel, 1);
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Set_Window_ZOrder(&panel, 7);  // as mode 2
    EXPECT_TRUE(panel.isVisible());

    QWidget twips;
    Place_Twips(&twips, 120, 240, 5175, 3255);
    EXPECT_EQ(twips.geometry(), QRect(8, 16, 345, 217));
}

TEST(Placement, SpinButtonBesideTheBox) {
    Test_App();
    QWidget form;
    QLineEdit box(&form);
    box.setObjectName("txtSize");
    box.setGeometry(10, 10, 60, 24);
    QStringList tags;
    // Notes the Tag at the moment of each text change. While Create writes the first number the
    // Tag reads Create, which lets a handler tell it from an edit; afterwards it is empty again.
    QObject::connect(&box, &QLineEdit::textChanged, [&] { tags << box.property("Tag").toString(); });
    clsUpdown up;
    up.Create(&box, 10, 1, 5);
    EXPECT_EQ(box.text(), "5");
    EXPECT_EQ(tags, QStringList{"Create"});  // the first number is no edit
    EXPECT_EQ(box.property("Tag").toString(), "");
    QSpinBox* spin = up.Control();
    ASSERT_NE(spin, nullptr);
    // Flush with the right edge of the box, 10 + 60 = 70, and one pixel inside it at top and
    // bottom: y 11 and height 24 - 2 = 22.
    EXPECT_EQ(spin->geometry(), QRect(70, 11, 15, 22));
    spin->stepUp();
    EXPECT_EQ(box.text(), "6");
    // The keys need a focused box, and focus needs a shown window. Two steps down from 6 give 4.
    form.show();
    Focus(&box);
    Key(&box, Qt::Key_Down);
    Key(&box, Qt::Key_Down);
    EXPECT_EQ(box.text(), "4");
    for (int i = 0; i < 10; ++i) Key(&box, Qt::Key_Down);
    EXPECT_EQ(box.text(), "1");  // held at the lower limit
}

// A window put at a frame place: there at once when it has no frame yet,
// and never with its title bar above or left of the screen; the placement
// is pending till the window is framed, and its report says what it waits
// for.
TEST(Placement, AFramePlaceIsTakenOnTheScreen) {
    Test_App();
    QWidget w;
    w.resize(300, 200);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        // In the lifted case placed is left empty, as the place depends on the frame's height,
        // known only once the window is shown.
        QPoint asked, placed;
        bool lifted = false;  // below the screen: lifted until the frame's bottom is on it
    };
    for (const Case c : {Case{screen.topLeft() + QPoint(40, 30), screen.topLeft() + QPoint(40, 30)},
                         Case{screen.topLeft() + QPoint(-50, -28), screen.topLeft()},
                         Case{screen.topLeft() + QPoint(20, screen.height()), {}, true}}) {
        Place_Frame_Once_Framed(&w, c.asked);
        // Pending till it is framed, and saying why.
        EXPECT_TRUE(Frame_Placement_Pending(&w));
        EXPECT_NE(Frame_Placement_Report(&w).find("not shown"), std::string::npos) << Frame_Placement_Report(&w);
        w.show();
        Process_Events();
        EXPECT_FALSE(Frame_Placement_Pending(&w));
        EXPECT_EQ(Frame_Placement_Report(&w), "");
        const QRect f = w.frameGeometry();
        // QRect::bottom() is the last row inside, hence the + 1: on a screen 768 high from 0, a
        // frame 230 high is lifted to 767 + 1 - 230 = 538.
        const QPoint placed = c.lifted ? QPoint(c.asked.x(), screen.bottom() + 1 - f.height()) : c.placed;
        EXPECT_EQ(f.topLeft(), placed) << c.asked.x() << "," << c.asked.y();
        EXPECT_TRUE(screen.contains(f));
        // The next case must start with a hidden window, as its report is expected to say "not
        // shown".
        w.hide();
    }
}

}  // namespace
