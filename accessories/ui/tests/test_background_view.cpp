// The background of a map window: the setting it draws (its own or a bound
// one) and the run's tile cache, one folder for the windows over the same
// cache folder, removed with the last of them.
#include "accessories/ui/background_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "accessories/background_image.h"
#include "common/ui/testing/ui_testing.h"

namespace {

TEST(BackgroundView, TheSettingIsItsOwnUntilOneIsBound) {
    Test_App();
    QTemporaryDir dir;
    Background_View v(dir.path().toStdString(), {});
    EXPECT_FALSE(v.Shown()) << "hidden at first";
    BackImage_Setting style_back;
    style_back.Show = -1;
    style_back.Kind = 5;
    v.Bind_Setting(&style_back);
    EXPECT_TRUE(v.Shown());
    EXPECT_EQ(&v.Setting(), &style_back);
    v.Setting().Transparency = 30;
    EXPECT_EQ(style_back.Transparency, 30);
    v.Bind_Setting(nullptr);
    EXPECT_FALSE(v.Shown());
    EXPECT_NE(&v.Setting(), &style_back);
}

TEST(BackgroundView, WindowsOverOneCacheFolderShareTheRunsTiles) {
    Test_App();
    QTemporaryDir one, two;
    std::string shared;
    {
        Background_View output(one.path().toStdString(), {});
        Background_View editor(one.path().toStdString(), {});
        Background_View other(two.path().toStdString(), {});
        shared = output.Tile_Folder();
        ASSERT_FALSE(shared.empty());
        EXPECT_EQ(editor.Tile_Folder(), shared);
        EXPECT_EQ(output.Sources()->Tiles, editor.Sources()->Tiles);
        EXPECT_NE(other.Tile_Folder(), shared);
        EXPECT_EQ(QDir(QString::fromStdString(shared)).absolutePath().indexOf(one.path()), 0);
    }
    EXPECT_FALSE(QDir(QString::fromStdString(shared)).exists()) << "removed with the last window";
    Background_View later(one.path().toStdString(), {});
    EXPECT_NE(later.Tile_Folder(), shared) << "a new folder for a new set of windows";
}

}  // namespace
