// The digitiser window's image list and parameters, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <memory>

#include "common/program_settings.h"
#include "common/ui/testing/ui_testing.h"
#include "geominput/ui/digitiser_windows.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

namespace {

QImage Plain(int w, QRgb colour) {
    QImage img(w, 20, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// A white square with a black horizontal line across it.
QImage Line_Image() {
    QImage img = Plain(120, qRgb(255, 255, 255)).scaled(120, 120);
    for (int x = 10; x < 110; ++x)
        for (int y = 58; y < 61; ++y) img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// The window over an empty map, shown, its boxes scripted.
struct Scan_Window {
    Scripted_Boxes boxes;
    Map_Data map;
    Program_Settings settings;
    std::unique_ptr<frmMapScan> f;
    Scan_Window() {
        Test_App();
        Clear_MapData(map);
        Initialize_Option(settings);
        f = std::make_unique<frmMapScan>(Map_Import_Env{&map, &settings, &Program_Style_Presets}, [] { return QImage(); });
        f->show();
    }
};

}  // namespace

TEST(DigitiserWindow, ImagesAddedSelectedAndRemoved) {
    Scan_Window w;
    frmMapScan& f = *w.f;
    Map_Data& map = w.map;
    Program_Settings& settings = w.settings;
    Scripted_Boxes& boxes = w.boxes;
    Click(f.cmdAdd[1]);  // an empty clipboard
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"ビットマップデータがありません。"}));
    EXPECT_FALSE(f.cmdDelete->isEnabled());
    ASSERT_TRUE(f.Add_Image(Plain(30, qRgb(255, 255, 255)), "a.mpf", "a.png"));
    ASSERT_TRUE(f.Add_Image(Plain(40, qRgb(10, 200, 30)), "b.mpf", "b.png"));
    ASSERT_TRUE(f.Add_Image(Plain(50, qRgb(0, 0, 0)), "c.mpf", "c.png"));
    EXPECT_EQ(f.Current(), 2);
    EXPECT_TRUE(f.Images()[0].Black_White);
    EXPECT_FALSE(f.Images()[1].Black_White);
    f.Select(1);
    EXPECT_TRUE(f.cmdTwoValue->isEnabled());  // a colour image
    f.Select(2);
    EXPECT_FALSE(f.cmdTwoValue->isEnabled());
    Click(f.cmdDelete);  // the last of three: the new last is selected
    EXPECT_EQ(f.Current(), 1);
    EXPECT_EQ(f.Images().size(), 2u);
    EXPECT_EQ(f.Result_Map_File_Name(), "a.mpf");
    Click(f.cmdDelete);
    Click(f.cmdDelete);
    EXPECT_EQ(f.Current(), -1);
    EXPECT_TRUE(f.picOuter->isHidden());
    EXPECT_FALSE(f.cmdDelete->isEnabled());
    EXPECT_FALSE(f.cmdTwoValue->isEnabled());
    // Parameters: the leading number rounded half to even; stored at the run.
    f.txtMapScanConnectSpace->setText("3.5");
    f.txtMapScanCutLineLength->setText("2.5");
    f.txtMapScanMaximumObjectLineLength->setText("abc");
    f.chkBlack[0]->setChecked(false);
    Click(f.cmdConv);
    EXPECT_EQ(settings.MapEditor_Option.Scan_Connect_Space, 4);
    EXPECT_EQ(settings.MapEditor_Option.Scan_Cut_Line_Length, 2);
    EXPECT_EQ(settings.MapEditor_Option.Scan_Max_Object_Line_Length, 0);
    EXPECT_EQ(settings.MapEditor_Option.Scan_Black[0], 0);
    EXPECT_EQ(boxes.Box->Texts().back(), "画像がありません。");
    // Cancel before any conversion changes nothing.
    Click(f.cmdCancel);
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 0);
}

// Escape is キャンセル: after a conversion it puts the map back as it was.
TEST(DigitiserWindow, EscapeAfterAConversionPutsTheMapBack) {
    Scan_Window w;
    frmMapScan& f = *w.f;
    Map_Data& map = w.map;
    ASSERT_TRUE(f.Add_Image(Line_Image(), "line.mpf", "line.png"));
    Click(f.cmdConv);
    ASSERT_GT(map.Current_Map_Info.Line_Num, 0);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 0);
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
}

// キャンセル while the conversion works stops it through the progress line:
// no result, the map empty, the window open for another run.
TEST(DigitiserWindow, CancelDuringAConversionStopsIt) {
    Scan_Window w;
    frmMapScan& f = *w.f;
    Map_Data& map = w.map;
    ASSERT_TRUE(f.Add_Image(Line_Image(), "line.mpf", "line.png"));
    // The press waits in the queue until the run's first report lets it in.
    QMetaObject::invokeMethod(f.cmdCancel, "click", Qt::QueuedConnection);
    f.cmdConv->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(w.boxes.Box->Texts().empty());
    EXPECT_FALSE(f.cmdOK->isEnabled());
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 0);
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
    // The next run is not stopped by the last one's press.
    f.cmdConv->click();
    EXPECT_GT(map.Current_Map_Info.Line_Num, 0);
    EXPECT_TRUE(f.cmdOK->isEnabled());
}
