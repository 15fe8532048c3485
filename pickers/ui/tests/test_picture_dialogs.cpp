// The picture library window and the image positioning dialog, on the
// program's library (the loaded data set and the drawing context's store).
#include "pickers/ui/picture_dialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "attrdata/output_defaults.h"
#include "common/ui/message_window.h"
#include "picker_fixture.h"

namespace {

// Format_RGB32 carries no transparency, so pixels read back compare equal to the opaque qRgb value
// used for filling.
QImage Picture(int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// The library is a global that points at the loaded data set and the drawing store, so tests share
// it. The fixture empties it on both sides of a test and lends it its own output settings, so that
// a search for uses finds only the figures a test adds.
class PictureLibraryWindow : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        Clear();
        // The output settings of a new data set: none of them shows a picture.
        Init_New_Data_View_Options(output, Program_Style_Presets);
        Init_Accessory_Defaults(output, Current_Map, Program_Style_Presets);
        Init_Figure_Background(output, Program_Style_Presets);
        output.Map_Accessory.Compass.Mark = Program_Style_Presets.Default_Mark_Info;  // as a map file gives it
        output.Map_Accessory.Compass.Font = Program_Style_Presets.Default_Font_Info;
        // Only the address is handed over, so figures added to output later are found without
        // another step.
        Current_Picture_Library.Places.Output = &output;
    }
    void TearDown() override {
        // The library outlives the fixture, and output does not; the pointer must go before the
        // member is destroyed.
        Current_Picture_Library.Places.Output = nullptr;
        Clear();
    }
    static void Clear() {
        // The entry list and the used count are separate: one blank entry remains while the count
        // says 0. The store is emptied too, so that entries and bitmaps stay in step.
        Current_Attribute_Data.Picture_List.assign(1, Picture_Info{});
        Current_Attribute_Data.Data_Count.Picture_Num = 0;
        Current_Draw_Context.Draw_Pictures = Picture_Store{};
    }
    static void Add(int n, int w = 30, int h = 20) {
        // The red part grows by 10 with i, which gives the pictures of one call different colours.
        // A second call starts again at 0.
        for (int i = 0; i < n; ++i) Add_Picture(Current_Picture_Library, Picture(w, h, qRgb(10 * i, 100, 200)));
    }
    // An image figure showing picture p.
    void Use(int32_t p) {
        Fig_Image_Info f;
        f.Picture = p;
        output.Figures.Fig_Image.push_back(f);
        // The index entry refers to the image just added by its position, so the push into
        // Fig_Image has to come first.
        output.Figures.Fig_Index.push_back({Fig_Kind_Image, int32_t(output.Figures.Fig_Image.size()) - 1, 0, 0, 0});
        output.Map_Accessory.Fig_Counts.Fig_Num = int32_t(output.Figures.Fig_Index.size());
    }
    Data_File_Output output;
};

TEST_F(PictureLibraryWindow, ThumbnailsAndScrolling) {
    // Six pictures make two full rows of three, the most that needs no scroll bar.
    Add(6);
    {
        frmPictureSelecter d(Current_Picture_Library);
        // isVisibleTo() answers for a window that was never shown, where isVisible() would be
        // false in any case.
        EXPECT_FALSE(d.VScroll->isVisibleTo(&d));
        EXPECT_TRUE(Texts_Fit(&d));
    }
    Add(3);
    Add_Picture(Current_Picture_Library, Picture(300, 100, qRgb(255, 0, 0)));  // picture 9, wide
    frmPictureSelecter d(Current_Picture_Library);
    d.show();
    Process_Events();
    EXPECT_EQ(d.windowTitle(), "画像選択");
    EXPECT_TRUE(d.VScroll->isVisible());
    // With ten pictures the highest position is 10 / 3 - 1 = 2.
    EXPECT_EQ(d.VScroll->maximum(), 10 / 3 - 1);
    d.PictureSelect(8, -1);
    // Picture 8 lies in row 2, just below the two rows visible at position 0, so the list moves by
    // one. Picture 0 then lies above the view and brings it back to 0.
    EXPECT_EQ(d.VScroll->value(), 1);
    d.PictureSelect(0, 8);
    EXPECT_EQ(d.VScroll->value(), 0);
    // The wide picture fills the thumbnail's width and a third of its height.
    const QImage& t = d.picPicture[9]->Image();
    // At 300 by 100 the picture is three times as wide as high. In a square of 90 it would cover
    // rows 30 to 59: red in the middle and at the left edge, white near the top.
    EXPECT_EQ(t.pixel(t.width() / 2, t.height() / 2), qRgb(255, 0, 0));
    EXPECT_EQ(t.pixel(t.width() / 2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(t.pixel(1, t.height() / 2), qRgb(255, 0, 0));
    d.PictureSelect(9, 0);
    // The text is built with carriage returns and line feeds, but the text box hands back plain
    // line feeds.
    EXPECT_EQ(Ss(d.txtInfo->toPlainText()), "幅:300ピクセル\n高さ:100ピクセル");
    Shot(&d, "picture_library.png");
    d.hide();
}

TEST_F(PictureLibraryWindow, AddingFromFilesAndTheClipboard) {
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Scripted_Files files;
    QTemporaryDir dir;
    const std::string good = dir.path().toStdString() + "/a.png", bad = dir.path().toStdString() + "/b.jpg";
    ASSERT_TRUE(Picture(12, 8, qRgb(1, 2, 3)).save(QString::fromStdString(good)));
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the window tries to read it. It opens well but holds no picture.
    std::ofstream(bad) << "broken";
    // One answer for each of the three clicks on cmdAdd[0]: a good file, a broken one and a
    // cancelled dialog.
    files.Dialogs->Answers = {{good}, {bad}, {}};
    // Whatever the clipboard held before must go, or the first click on cmdAdd[1] could add a
    // picture.
    QGuiApplication::clipboard()->clear();
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmPictureSelecter&>(dlg);
        Click(d.cmdAdd[0]);
        EXPECT_EQ(Picture_Count(Current_Picture_Library), 1);
        EXPECT_EQ(d.SelectedPictureNum, 0);
        Click(d.cmdAdd[0]);  // unreadable: a message, nothing added
        Click(d.cmdAdd[0]);  // the file dialog cancelled
        Click(d.cmdAdd[1]);  // an empty clipboard
        EXPECT_EQ(Picture_Count(Current_Picture_Library), 1);
        QGuiApplication::clipboard()->setImage(Picture(5, 6, qRgb(9, 9, 9)));
        Click(d.cmdAdd[1]);
        EXPECT_EQ(Picture_Count(Current_Picture_Library), 2);
        EXPECT_EQ(d.SelectedPictureNum, 1);
        Click(d.cmdCancel);
    });
    EXPECT_EQ(Show_Picture_Selecter(-1), -1);  // cancelled: no picture, but the added ones stay
    EXPECT_EQ(Picture_Count(Current_Picture_Library), 2);
    EXPECT_EQ(Picture_Entry(Current_Picture_Library, 1).Width, 5);
    ASSERT_EQ(files.Dialogs->Requests.size(), 3u);
    EXPECT_EQ(files.Dialogs->Requests[0].Title, "画像データ読み込み");
    // Only the broken file and the empty clipboard give a message; cancelling the file dialog is
    // silent.
    ASSERT_EQ(boxes.Box->Texts().size(), 2u);
    EXPECT_NE(boxes.Box->Texts()[0].find("を読み込めません。"), std::string::npos);
    EXPECT_EQ(boxes.Box->Texts()[1], "ビットマップデータがありません。");
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmPictureSelecter&>(dlg);
        // The number passed to Show_Picture_Selecter is selected on opening; the click then moves
        // the choice to 0, which OK returns.
        EXPECT_EQ(d.SelectedPictureNum, 1);
        Click(d.picPicture[0]);
        Click(d.cmdOK);
    });
    EXPECT_EQ(Show_Picture_Selecter(1), 0);
}

TEST_F(PictureLibraryWindow, TransparentAndInnerColoursPickedOnThePicture) {
    QImage img = Picture(20, 10, qRgb(0, 255, 0));
    // A magenta line from x = 0 to 9 in row 5, on green. So (3, 5) picks magenta, while (3, 4) and
    // (15, 1) are green.
    for (int x = 0; x < 10; ++x) img.setPixel(x, 5, qRgb(255, 0, 255));
    Add_Picture(Current_Picture_Library, img);
    frmPictureSelecter d(Current_Picture_Library);
    d.show();
    d.PictureSelect(0, -1);
    Process_Events();
    Click(d.picColor[0]);
    // The mode is the index of the colour box clicked, and -1 when no pick is under way. OK stays
    // locked until a pick is made or stopped.
    EXPECT_EQ(d.Color_Pick_Mode(), 0);
    EXPECT_FALSE(d.cmdOK->isEnabled());
    EXPECT_TRUE(d.cmdStopColor->isVisible());
    QTest::mouseClick(d.picOuter->picBMP, Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
    Process_Events();
    EXPECT_EQ(d.Color_Pick_Mode(), -1);
    EXPECT_TRUE(d.cmdOK->isEnabled());
    const Picture_Info& info = Picture_Entry(Current_Picture_Library, 0);
    EXPECT_TRUE(info.Transparent);
    // Stored colours keep red in the low byte and blue in the third, so magenta is 255 + 65536 *
    // 255. Qt's QRgb has these two the other way round.
    EXPECT_EQ(info.Transparent_Color, 255 + 65536 * 255);
    EXPECT_TRUE(d.chkColor[0]->isChecked());
    const QImage& mask = Current_Draw_Context.Draw_Pictures.Mask[0];
    ASSERT_FALSE(mask.isNull());
    // The mask is clear where the picture has the picked colour and opaque elsewhere, even one row
    // above.
    EXPECT_EQ(qAlpha(mask.pixel(3, 5)), 0);
    EXPECT_EQ(qAlpha(mask.pixel(3, 4)), 255);
    EXPECT_TRUE(Current_Draw_Context.Draw_Pictures.Info[0].Transparent);
    Press(d.chkColor[0]);
    // The mask exists only while the transparent colour is on; ticking the box again has to build
    // it anew.
    EXPECT_TRUE(Current_Draw_Context.Draw_Pictures.Mask[0].isNull());
    Press(d.chkColor[0]);
    EXPECT_FALSE(Current_Draw_Context.Draw_Pictures.Mask[0].isNull());
    // The inner colour, and its flag left as it was.
    Click(d.picColor[1]);
    // One pick at a time: while the inner colour is being chosen, the other box cannot start its
    // own.
    EXPECT_FALSE(d.picColor[0]->isEnabled());
    QTest::mouseClick(d.picOuter->picBMP, Qt::LeftButton, Qt::NoModifier, QPoint(15, 1));
    Process_Events();
    EXPECT_EQ(Picture_Entry(Current_Picture_Library, 0).Inner_Color, 256 * 255);
    // Picking the transparent colour also switched it on; picking the inner colour does not.
    EXPECT_FALSE(Picture_Entry(Current_Picture_Library, 0).Inner_Color_On);
    Click(d.picColor[1]);
    Click(d.cmdStopColor);
    EXPECT_EQ(d.Color_Pick_Mode(), -1);
    d.hide();
}

TEST_F(PictureLibraryWindow, DeletingFollowsReferencesAndRefusesPicturesInUse) {
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Add(5);
    // Figures 0, 1 and 2 show pictures 3, 4 and 1, which leaves pictures 0 and 2 unused.
    Use(3);
    Use(4);
    Use(1);
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmPictureSelecter&>(dlg);
        d.PictureSelect(3, -1);
        EXPECT_NE(
            Ss(d.txtInfo->toPlainText()).find("この画像は以下の図形で使用されています\n図形モード：画像／図形番号：0"),
            std::string::npos);
        // This click also opens the list of places, and the second handler below closes it before
        // the count is checked.
        Click(d.cmdDelete);  // in use: the message and the list of places
        EXPECT_EQ(Picture_Count(Current_Picture_Library), 5);
        d.PictureSelect(2, 3);
        Click(d.cmdDelete);
        EXPECT_EQ(Picture_Count(Current_Picture_Library), 4);
        // The selection keeps its number, which now belongs to the picture that was number 3.
        EXPECT_EQ(d.SelectedPictureNum, 2);
        Click(d.cmdCancel);
    });
    runner.Then([](QDialog& m) {
        EXPECT_EQ(Ss(Find<QPlainTextEdit>(&m, "txtMessage")->toPlainText()), "図形モード：画像／図形番号：0\n");
        m.reject();
    });
    int32_t field = 4;  // a mark's picture: cancelled, it follows the deletion
    EXPECT_FALSE(Choose_Picture(field));
    // The deletion cannot be cancelled, so Choose_Picture has to pass on the shift from 4 to 3
    // even when it returns false. Otherwise the mark would point at another picture or past the
    // end.
    EXPECT_EQ(field, 3);
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"この画像は使用されているので削除できません。"});
    // With picture 2 gone, 3 becomes 2 and 4 becomes 3, while 1 lies below the gap and stays.
    EXPECT_EQ(output.Figures.Fig_Image[0].Picture, 2);
    EXPECT_EQ(output.Figures.Fig_Image[1].Picture, 3);
    EXPECT_EQ(output.Figures.Fig_Image[2].Picture, 1);
}

TEST_F(PictureLibraryWindow, DeletingTheLastOrTheOnlyPicture) {
    Scripted_Boxes boxes;
    Add(3);
    frmPictureSelecter d(Current_Picture_Library);
    d.PictureSelect(2, -1);
    Click(d.cmdDelete);
    // Number 2 no longer exists after the deletion, so the selection steps back to the new last
    // picture.
    EXPECT_EQ(d.SelectedPictureNum, 1);
    Clear();
    Add(1);
    // The library was emptied and refilled without the first window knowing, so a new one is built
    // for the second case.
    frmPictureSelecter one(Current_Picture_Library);
    one.PictureSelect(0, -1);
    Click(one.cmdDelete);
    EXPECT_EQ(Picture_Count(Current_Picture_Library), 0);
    EXPECT_EQ(one.SelectedPictureNum, -1);
    EXPECT_FALSE(one.cmdDelete->isVisibleTo(&one));
    // Unused pictures are deleted without asking.
    EXPECT_TRUE(boxes.Box->Requests.empty());
}

TEST_F(PictureLibraryWindow, PositioningNeedsTwoPoints) {
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    Add_Picture(Current_Picture_Library, Picture(120, 80, qRgb(255, 255, 255)));
    float ax = 0, ay = 0, bx = 0, by = 0;
    runner.Then([](QDialog& dlg) {
        auto& d = dynamic_cast<frmGazoPositioning&>(dlg);
        EXPECT_EQ(d.windowTitle(), "画像位置あわせ");
        QWidget* pic = d.picOuter->picBMP;
        QTest::mouseClick(pic, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // With one point given, OK shows the message and keeps the window open.
        Click(d.cmdOK);  // one point only
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(pic, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
        QTest::mouseClick(pic, Qt::RightButton, Qt::NoModifier, QPoint(70, 60));  // a third: only a dot
        Process_Events();
        // The third click changes neither the count nor the second point, so BX is still 50.
        EXPECT_EQ(d.Points_Given(), 2);
        EXPECT_EQ(d.BX, 50.0f);
        // The dot of the third click is red.
        EXPECT_EQ(d.picOuter->picBMP->Image().pixel(70, 60), qRgb(255, 0, 0));
        Shot(&d, "picture_positioning.png");
        Click(d.cmdRedo);
        EXPECT_EQ(d.Points_Given(), 0);
        // Starting over repaints the picture as well as resetting the count, so no old dot is left
        // on the white ground.
        EXPECT_EQ(d.picOuter->picBMP->Image().pixel(70, 60), qRgb(255, 255, 255));
        QTest::mouseClick(pic, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QTest::mouseClick(pic, Qt::LeftButton, Qt::NoModifier, QPoint(90, 41));
        Click(d.cmdOK);
    });
    EXPECT_TRUE(Show_Gazo_Positioning(0, ax, ay, bx, by));
    // The points come back in the order of the clicks after the restart; the first pair has left
    // no trace.
    EXPECT_EQ(std::vector<float>({ax, ay, bx, by}), std::vector<float>({30, 40, 90, 41}));
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"A'・B'地点を指定してください。"});
    runner.Then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(Show_Gazo_Positioning(0, ax, ay, bx, by));
    // Closing the window leaves the caller's values from the previous call in place.
    EXPECT_EQ(ax, 30.0f);
}

}  // namespace
