// The layer-object windows driven offscreen: synthetic objects, links,
// dummy objects and the legend copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "attrdata/accessors.h"
#include "attrdata/tests/attr_fixture.h"
#include "attrdata/tests/tagged_fixture.h"
#include "common/text_encoding.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/testing/ui_testing.h"
#include "datagrid/ui/layer_object_windows.h"
#include "mapdata/map_load.h"

namespace {

void Shot(QWidget& w, const char* name) { w.grab().save(Screenshot_Path(QString(name) + ".png")); }

std::vector<std::string> Entries(QListWidget* l) {
    std::vector<std::string> t;
    for (int i = 0; i < l->count(); ++i) t.push_back(l->item(i)->text().toStdString());
    return t;
}

template <class T> T* F(QDialog& d, const char* name) { return Find<T>(&d, name); }

// A left-button release on the widget (a click on a picture box).
void Release_On(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Two layers, the first with two synthetic objects.
struct Data : attr_test::Fixture {
    Data() {
        const int32_t a = Layer("甲", Layer_Area, {0, 1});
        Layer("乙", Layer_Point, {4});
        ad.Synthetic_Objects.clear();
        for (const char* n : {"北", "南"}) {
            SyntheticObject s;
            s.Name = n;
            s.Start_Date = s.End_Date = -1;
            s.Members = {{0, "g0o0", true}, {1, "g0o1", true}};
            s.Member_Num = 2;
            ad.Synthetic_Objects.push_back(s);
        }
        ad.Layers[a].Synthetic_Num = 2;
        ad.Data_Count.Synthetic_Num = 2;
        Layer_Object& o = ad.Layer_Objects[ad.Layers[a].First_Object + 1];
        o.Kind = Layer_Object_Kind::Synthetic_Object, o.Object_Number = 1, o.Name = "南";
    }
};

}  // namespace

TEST(SyntheticObjectWindow, RenameCopyOKAndCancel) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Data f;
    // Opened on the second object (as the output window does); renaming
    // there and Cancel restore the names.
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "合成オブジェクト");
        EXPECT_TRUE(Texts_Fit(&d));
        EXPECT_EQ(F<QComboBox>(d, "cboLayer")->count(), 1);  // only the layer with synthetic objects
        EXPECT_EQ(F<QLineEdit>(d, "txtSynObjName")->text(), "南");
        EXPECT_EQ(F<QGroupBox>(d, "FramData")->title(), "南のプロパティ");
        EXPECT_EQ(Entries(F<QListWidget>(d, "lstObject")), (std::vector<std::string>{"g0o0", "g0o1"}));
        F<QLineEdit>(d, "txtSynObjName")->setText("");
        EXPECT_EQ(Entries(F<QListWidget>(d, "lstSyntheticObject")), (std::vector<std::string>{"北", ""}));
        Click(F<QPushButton>(d, "cmdCancel"));
    });
    EXPECT_FALSE(Show_SyntheticObject_Window(f.ad, 0, 1, nullptr));
    EXPECT_EQ(f.ad.Synthetic_Objects[1].Name, "南");
    // The close box cancels too.
    runner.Then([](QDialog& d) {
        F<QLineEdit>(d, "txtSynObjName")->setText("x");
        d.close();
    });
    EXPECT_FALSE(Show_SyntheticObject_Window(f.ad, -1, -1, nullptr));
    EXPECT_EQ(f.ad.Synthetic_Objects[0].Name, "北");
    EXPECT_FALSE(runner.Last_Accepted());

    // Renaming, the listing on the clipboard, then OK renames the rows.
    runner.Then([](QDialog& d) {
        F<QListWidget>(d, "lstSyntheticObject")->setCurrentRow(1);
        Type(F<QLineEdit>(d, "txtSynObjName"), "側");
        EXPECT_EQ(F<QListWidget>(d, "lstSyntheticObject")->item(1)->text(), "南側");
        Click(F<QPushButton>(d, "cmdCopyClip"));
        Shot(d, "synthetic_objects");
        Click(F<QPushButton>(d, "cmdOK"));
    });
    EXPECT_TRUE(Show_SyntheticObject_Window(f.ad, -1, -1, nullptr));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "甲\t未設定\t未設定\r\n北\tg0o0\tg0o1\t\r\n南側\tg0o0\tg0o1\t\r\n\r\n");
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"クリップボードにコピーしました。"}));
    EXPECT_EQ(f.ad.Synthetic_Objects[1].Name, "南側");
    EXPECT_EQ(Get_LayerObject(f.ad, 1, 0).Name, "南側");
    EXPECT_EQ(Get_LayerObject(f.ad, 0, 0).Name, "g0o0");  // a map object keeps its name
}

TEST(LinkWindow, EditAddDeleteFileAndCancel) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Files files;
    Data f;
    Layer_Object& o = f.ad.Layer_Objects[f.ad.Layers[1].First_Object];
    o.URL_Name = "x\ty\tz";
    o.URL_Address = "a\tb\tc";
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "g1o0のリンク編集");
        EXPECT_TRUE(Texts_Fit(&d));
        auto* list = F<QListWidget>(d, "lstLink");
        EXPECT_EQ(Entries(list), (std::vector<std::string>{"x/a", "y/b", "z/c"}));
        EXPECT_EQ(F<QLineEdit>(d, "txtLinkName")->text(), "x");
        Click(F<QPushButton>(d, "cmdDel"));  // the first goes, the others keep their order
        EXPECT_EQ(Entries(list), (std::vector<std::string>{"y/b", "z/c"}));
        list->setCurrentRow(1);
        EXPECT_EQ(F<QLineEdit>(d, "txtURL")->text(), "c");
        F<QLineEdit>(d, "txtURL")->setText("https://example.jp/");
        EXPECT_EQ(list->item(1)->text(), "z/https://example.jp/");
        Click(F<QPushButton>(d, "cmdAdd"));
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(list->item(2)->text(), "リンク/");
        Click(F<QPushButton>(d, "cmdRefFile"));  // the file's full path becomes the address
        EXPECT_EQ(list->item(2)->text(), "リンク//tmp/資料.pdf");
        Shot(d, "object_links");
        Click(F<QPushButton>(d, "cmdOK"));
    });
    files.Dialogs->Answers.push_back({"/tmp/資料.pdf"});
    EXPECT_TRUE(Show_AddLink_Dialog(f.ad, 1, 0, "g1o0", "/data", nullptr));
    ASSERT_EQ(files.Dialogs->Requests.size(), 1u);
    EXPECT_EQ(files.Dialogs->Requests[0].Title, "リンクファイル");
    EXPECT_EQ(files.Dialogs->Requests[0].Folder, "/data");
    EXPECT_EQ(o.URL_Name, "y\tz\tリンク");
    EXPECT_EQ(o.URL_Address, "b\thttps://example.jp/\t/tmp/資料.pdf");

    // Cancel and the close box leave the object as it was.
    for (bool close_box : {false, true}) {
        runner.Then([close_box](QDialog& d) {
            Click(F<QPushButton>(d, "cmdDel"));
            Click(F<QPushButton>(d, "cmdDel"));
            if (close_box)
                d.close();
            else
                Click(F<QPushButton>(d, "cmdCancel"));
        });
        EXPECT_FALSE(Show_AddLink_Dialog(f.ad, 1, 0, "g1o0", "", nullptr));
        EXPECT_EQ(o.URL_Address, "b\thttps://example.jp/\t/tmp/資料.pdf");
        EXPECT_FALSE(runner.Last_Accepted());
    }
    // Deleting every link stores both fields empty.
    runner.Then([](QDialog& d) {
        for (int i = 0; i < 4; ++i) Click(F<QPushButton>(d, "cmdDel"));  // one more than there are
        EXPECT_EQ(F<QListWidget>(d, "lstLink")->count(), 0);
        F<QLineEdit>(d, "txtLinkName")->setText("no link chosen");
        Click(F<QPushButton>(d, "cmdOK"));
    });
    EXPECT_TRUE(Show_AddLink_Dialog(f.ad, 1, 0, "g1o0", "", nullptr));
    EXPECT_EQ(o.URL_Name, "");
    EXPECT_EQ(o.URL_Address, "");
}

namespace {

struct Dummy_Data {
    Map_Data map = tagged_test::Make_Test_Map(4);
    ObjectName_Index_Info index;
    Name_Match_Rules rules;
    std::vector<Layer_Data> layers, work;
    std::vector<Mark_Info> marks{3};
    int16_t extent = 0;
    int edits = 0;
    Dummy_Window_Data Window() {
        Dummy_Window_Data d{work, layers, map, index, rules, {"市区町村", "駅", "道路"}, {1}, marks, extent, 1, {}, {}};
        d.Edit_Mark = [this](Mark_Info& m, QWidget*) {
            ++edits;
            m.Shape = 7;
            return true;
        };
        return d;
    }
    Dummy_Data() {
        Make_ObjectName_Index(map, rules, index);
        layers.resize(2);
        layers[0].Name = "面";
        layers[0].Shape = Layer_Area;
        layers[0].Date = -1;
        layers[0].Dummy_Group = {false, true, false};
        layers[0].Dummy_Clip = true;
        layers[1].Name = "移動";
        layers[1].Shape = Layer_Trip_Data;
        layers[1].Date = -1;
        layers[1].Dummy_Clip = true;
        work = layers;
    }
};

}  // namespace

TEST(DummyObjectWindow, GroupsObjectsMarksAndCancel) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Dummy_Data f;
    // A movement data layer: its clip flag is cleared in the working copy.
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "ダミーオブジェクト・グループ変更");
        EXPECT_FALSE(F<QCheckBox>(d, "chkDummyClip")->isEnabled());
        EXPECT_FALSE(F<QCheckBox>(d, "chkDummyClip")->isChecked());
        Click(F<QPushButton>(d, "cmdCancel"));
    });
    Dummy_Window_Data w = f.Window();
    EXPECT_FALSE(Show_ChangeDummyObjectGroup_Dialog(w, nullptr));
    EXPECT_FALSE(f.work[1].Dummy_Clip);

    // The area layer: groups, names added one by one and from the clipboard.
    f.work = f.layers;
    w.Current_Layer = 0;
    QApplication::clipboard()->setText("P0\tP1\r\nP1\tZ8\r\nZ9\r\n");
    runner.Then([&](QDialog& d) {
        EXPECT_TRUE(Texts_Fit(&d));
        auto* groups = F<QListWidget>(d, "lstDummyGroup");
        EXPECT_FALSE(groups->item(0)->isSelected());
        EXPECT_TRUE(groups->item(1)->isSelected());
        EXPECT_TRUE(F<QCheckBox>(d, "chkDummyClip")->isChecked());
        // The object name copy panel, modal, without the button of both names.
        runner.Then([](QDialog& panel) {
            EXPECT_EQ(panel.objectName().toStdString(), "frmCopyObjectName");
            EXPECT_FALSE(Find<QPushButton>(&panel, "cmdCopy[2]")->isVisible());
        });
        Click(F<QPushButton>(d, "cmdObjCopyPanel"));
        groups->item(2)->setSelected(true);
        emit groups->itemClicked(groups->item(2));
        Type(F<QLineEdit>(d, "txtDummy"), "A1");
        Click(F<QPushButton>(d, "cmdAdd"));
        EXPECT_EQ(F<QLineEdit>(d, "txtDummy")->text(), "");
        Type(F<QLineEdit>(d, "txtDummy"), "A1");
        Click(F<QPushButton>(d, "cmdAdd"));  // one failure: one box with its line
        EXPECT_EQ(F<QLineEdit>(d, "txtDummy")->text(), "A1");
        Click(F<QPushButton>(d, "cmdClipAdd"));  // two failures: a box, then the list
        auto* objects = F<QListWidget>(d, "lstDummyObject");
        EXPECT_EQ(Entries(objects), (std::vector<std::string>{"A1", "P0", "P1"}));
        Click(F<QPushButton>(d, "cmdDelete"));  // nothing selected
        objects->item(1)->setSelected(true);
        Click(F<QPushButton>(d, "cmdDelete"));
        EXPECT_EQ(Entries(objects), (std::vector<std::string>{"A1", "P1"}));
        F<QLabel>(d, "picPointMark")->setFocus();
        Release_On(F<QLabel>(d, "picPointMark"));
        Shot(d, "dummy_objects");
        Click(F<QPushButton>(d, "cmdCancel"));
    });
    EXPECT_FALSE(Show_ChangeDummyObjectGroup_Dialog(w, nullptr));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"A1は既にダミーオブジェクトに含まれています。\r\n",
                                                             "問題がありました。", "選択されていません。 "}));
    EXPECT_EQ(Message_Window()->txtMessage->toPlainText().toStdString(),
              "エラー\n\nオブジェクトZ8が見つかりません。\nオブジェクトZ9が見つかりません。\n");
    // The working copy holds the edits (the caller drops them after
    // Cancel); the marks and the extent flag are left alone.
    EXPECT_EQ(f.work[0].Dummy_Num, 2);
    EXPECT_EQ(f.work[0].Dummy_Group, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(f.edits, 1);
    EXPECT_NE(f.marks[1].Shape, 7);
    EXPECT_EQ(f.layers[0].Dummy_Num, 0);

    // OK with only a mark changed: the mark is kept, the extent unchanged.
    runner.Then([](QDialog& d) {
        Release_On(F<QLabel>(d, "picPointMark"));
        Click(F<QPushButton>(d, "cmdOK"));
    });
    bool extent_changed = true;
    EXPECT_TRUE(Show_ChangeDummyObjectGroup_Dialog(w, nullptr, &extent_changed));
    EXPECT_EQ(f.marks[1].Shape, 7);
    EXPECT_FALSE(extent_changed);
    runner.Then([](QDialog& d) {
        Click(F<QCheckBox>(d, "chkDummy_Size"));
        Click(F<QPushButton>(d, "cmdOK"));
    });
    EXPECT_TRUE(Show_ChangeDummyObjectGroup_Dialog(w, nullptr, &extent_changed));
    EXPECT_TRUE(extent_changed);
    EXPECT_EQ(f.extent, -1);
}

// Groups chosen with the keys or by dragging are stored as a click stores
// them: OK keeps what the list shows.
TEST(DummyObjectWindow, GroupsChosenAnyWayAreKept) {
    Test_App();
    Scripted_Runner runner;
    for (const List_Gesture how : All_List_Gestures) {
        SCOPED_TRACE(Gesture_Name(how));
        Dummy_Data f;
        f.layers[0].Dummy_Group = {false, false, false};
        f.work = f.layers;
        Dummy_Window_Data w = f.Window();
        w.Current_Layer = 0;
        std::vector<bool> shown;
        runner.Then([&](QDialog& d) {
            auto* groups = F<QListWidget>(d, "lstDummyGroup");
            Choose_Entries(groups, 0, 2, how);
            shown = Get_List_Selected(groups);
            Click(F<QPushButton>(d, "cmdOK"));
        });
        EXPECT_TRUE(Show_ChangeDummyObjectGroup_Dialog(w, nullptr));
        EXPECT_EQ(shown, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(f.work[0].Dummy_Group, shown);
    }
}

namespace {

// The names the window's button adds from the clipboard offering `bytes`
// in `format`; the window is then cancelled.
std::vector<std::string> Names_Added_From_Clipboard(Scripted_Runner& runner, const char* format,
                                                    const QByteArray& bytes) {
    Dummy_Data f;
    Dummy_Window_Data w = f.Window();
    w.Current_Layer = 0;
    auto* offer = new QMimeData;
    offer->setData(QString::fromLatin1(format), bytes);
    QApplication::clipboard()->setMimeData(offer);
    std::vector<std::string> added;
    runner.Then([&](QDialog& d) {
        Click(F<QPushButton>(d, "cmdClipAdd"));
        added = Entries(F<QListWidget>(d, "lstDummyObject"));
        Click(F<QPushButton>(d, "cmdCancel"));
    });
    Show_ChangeDummyObjectGroup_Dialog(w, nullptr);
    QApplication::clipboard()->clear();
    return added;
}

}  // namespace

// Names copied from a program that offers Shift_JIS, named in the offer's
// type or as plain text, are read as they were written: the object found,
// the one not found named as it was written.
TEST(DummyObjectWindow, ShiftJisClipboardNamesReadAsWritten) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("P0\r\n駅Ｘ\r\n", sjis).ok);
    for (const char* format : {"text/plain;charset=shift_jis", "text/plain"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(Names_Added_From_Clipboard(runner, format, QByteArray::fromStdString(sjis)),
                  (std::vector<std::string>{"P0"}));
        // One name not found: its box names it.
        ASSERT_FALSE(boxes.Box->Texts().empty());
        EXPECT_NE(boxes.Box->Texts().back().find("駅Ｘ"), std::string::npos) << boxes.Box->Texts().back();
    }
}

// Names offered as plain text whose bytes read as Shift_JIS and as UTF-8
// alike ("Zoë" is 5A 6F C3 AB both ways): the button asks which reading to
// take; Cancel adds nothing and says nothing more, UTF-8 reads them as
// written.
TEST(DummyObjectWindow, ClipboardNamesThatReadBothWaysAreAskedAbout) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    for (const Box_Answer answer : {Box_Answer::Cancel, Box_Answer::No}) {
        SCOPED_TRACE(int(answer));
        boxes.Box->Requests.clear();
        boxes.Box->Answers = {answer};
        const std::vector<std::string> added =
            Names_Added_From_Clipboard(runner, "text/plain", QByteArray("P0\r\nZo\xC3\xAB\r\n"));
        ASSERT_FALSE(boxes.Box->Requests.empty());
        EXPECT_EQ(boxes.Box->Requests[0].Buttons, Box_Buttons::Yes_No_Cancel);
        EXPECT_EQ(boxes.Box->Requests[0].Text.rfind("クリップボードの文字列の文字コードは示されておらず、", 0), 0u);
        if (answer == Box_Answer::Cancel) {
            EXPECT_EQ(boxes.Box->Requests.size(), 1u) << testing::PrintToString(boxes.Box->Texts());
            EXPECT_TRUE(added.empty());
            continue;
        }
        EXPECT_EQ(added, (std::vector<std::string>{"P0"}));
        EXPECT_NE(boxes.Box->Texts().back().find("Zoë"), std::string::npos) << boxes.Box->Texts().back();
    }
}

TEST(LegendCopyWindow, SourceDestinationsModesAndRefusals) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    attr_test::Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2});
    const int32_t M = f.Layer("M", Layer_Area, {0, 1, 2});
    f.Item(L, "n1", "", {"1", "2", "3"});
    f.Item(L, "n2", "", {"4", "5", "6"});
    f.Item(L, "c1", "CAT", {"a", "b", "a"});
    f.Item(M, "m1", "", {"7", "8", "9"});
    f.Item(M, "s1", "STR", {"x", "y", "z"});
    Get_Item_Ref(f.ad, 0, L).Mode_Enable = "11000100";
    f.ad.Layers[L].Current_Item = 0;
    Get_Item_Ref(f.ad, 0, L).Settings.Size_Settings.Max_Value = 42;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "凡例設定コピー");
        EXPECT_TRUE(Texts_Fit(&d));
        auto* paste = F<QListWidget>(d, "lstPaste");
        // The source item itself and the category item are starred.
        EXPECT_EQ(Entries(paste), (std::vector<std::string>{"*:n1", "2:n2", "*:c1"}));
        for (int i = 0; i < 8; ++i) {
            auto* box = Find<QCheckBox>(&d, QString("chkCopyMode[%1]").arg(i));
            EXPECT_EQ(box->isEnabled(), i == 0 || i == 1 || i == 5) << i;
            EXPECT_EQ(box->isChecked(), box->isEnabled()) << i;
        }
        EXPECT_FALSE(F<QCheckBox>(d, "chkODModeOrigin")->isEnabled());
        Click(F<QPushButton>(d, "cmdAllSelect"));
        EXPECT_FALSE(paste->item(0)->isSelected());
        EXPECT_TRUE(paste->item(1)->isSelected());
        EXPECT_FALSE(paste->item(2)->isSelected());
        Click(F<QPushButton>(d, "cmdAllNonSelect"));
        Click(F<QPushButton>(d, "cmdOK"));  // no destination
        F<QComboBox>(d, "cboLayer[1]")->setCurrentIndex(1);
        EXPECT_EQ(Entries(paste), (std::vector<std::string>{"1:m1", "*:s1"}));
        paste->item(1)->setSelected(true);
        EXPECT_FALSE(paste->item(1)->isSelected());
        paste->item(0)->setSelected(true);
        F<QCheckBox>(d, "chkCopyMode[0]")->setChecked(false);
        F<QCheckBox>(d, "chkCopyMode[5]")->setChecked(false);
        Shot(d, "legend_copy");
        Click(F<QPushButton>(d, "cmdOK"));
    });
    EXPECT_TRUE(Show_CopyLegendSet_Dialog(f.ad, L, nullptr));
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"コピー先のデータ項目を選択してください。", "凡例設定をコピーしました。"}));
    EXPECT_EQ(Get_Item_Ref(f.ad, 0, M).Settings.Size_Settings.Max_Value, 42);

    // A string source: nothing to choose; no source: refused.
    runner.Then([](QDialog& d) {
        F<QComboBox>(d, "cboLayer[0]")->setCurrentIndex(1);
        F<QComboBox>(d, "cboData")->setCurrentIndex(1);  // "*:s1" is unchosen at once
        EXPECT_EQ(F<QComboBox>(d, "cboData")->currentIndex(), -1);
        Click(F<QPushButton>(d, "cmdOK"));
        d.close();
    });
    EXPECT_FALSE(Show_CopyLegendSet_Dialog(f.ad, L, nullptr));
    EXPECT_EQ(boxes.Box->Texts().back(), "コピー元のデータ項目を選択してください。");
    EXPECT_FALSE(runner.Last_Accepted());  // the close box cancels
}
