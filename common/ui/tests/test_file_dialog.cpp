/*
 * Checks the save, open, folder and colour dialogs in two ways. With Scripted_Files installed no
 * window appears: the request a helper builds is recorded and answered from a queue, so the
 * proposed name, the filters and the repaired path can be compared. With Qt_File_Dialogs or
 * Choose_Color a real Qt dialog is shown, and a Scripted_Runner script looks into it and closes
 * it. Answers and scripts are used in the order they were queued, so they have to be in place
 * before the call that needs them.
 */
#include "common/ui/file_dialog.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <QAbstractButton>
#include <QLabel>

#include "common/ui/placement.h"
#include "common/ui/testing/ui_testing.h"

namespace {

TEST(FileDialog, SaveProposesAndRepairsTheExtension) {
    Test_App();
    Scripted_Files files;
    Scripted_Boxes boxes;
    // Two answers serve three calls: the last call finds the queue empty, which counts as Cancel.
    files.Dialogs->Answers = {{"/d/data.txt"}, {"/d/data"}};
    // The name goes in as the proposal and comes back as the name chosen: result.txt is proposed
    // as result.csv, and data.csv is returned.
    std::string path, name = "result.txt";
    ASSERT_TRUE(Save_File_Dialog(nullptr, "/d", "保存", "CSVファイル\t*.csv\t", "csv", path, name));
    const File_Dialog_Request& r = files.Dialogs->Requests[0];
    EXPECT_EQ(r.Dialog, File_Dialog_Request::Save);
    EXPECT_EQ(r.Proposed, "result.csv");  // proposed with the required extension
    EXPECT_EQ(r.Default_Suffix, "csv");
    // Description and pattern are separated by a tab, and the closing tab does not add a second,
    // empty filter.
    ASSERT_EQ(r.Filters.size(), 1u);
    EXPECT_EQ(r.Filters[0].Pattern, "*.csv");
    // The wrong extension is replaced, not added to: /d/data.txt becomes /d/data.csv and not
    // /d/data.txt.csv.
    EXPECT_EQ(path, "/d/data.csv");
    EXPECT_EQ(name, "data.csv");
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"拡張子を正しいcsvに変更します。"}));
    EXPECT_EQ(boxes.Box->Requests[0].Icon, Box_Icon::Exclamation);

    // Both calls end in the same path, so it is emptied first; otherwise the first result could
    // pass for the second.
    path.clear();
    ASSERT_TRUE(Save_File_Dialog(nullptr, "", "保存", "CSVファイル\t*.csv\t", "csv", path, name));
    EXPECT_EQ(path, "/d/data.csv");
    EXPECT_EQ(boxes.Box->Requests.size(), 1u);  // no word for a name without extension

    EXPECT_FALSE(Save_File_Dialog(nullptr, "", "保存", "", "csv", path, name));  // cancelled
}

// With the program's own question the final path is asked about (the one
// the extension repair made too); No opens the dialog again on it.
TEST(FileDialog, SaveAsksItselfBeforeReplacingTheFinalFile) {
    Test_App();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString(), taken = folder + "/map.pdf";
    {
        QFile f(QString::fromStdString(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const std::string question = taken + "は存在します。上書きしますか？";
    struct Case {
        // One inner list answers one showing of the file dialog, and an empty inner list is a
        // Cancel. The replies are used up the same way, one for each message box in the order they
        // appear.
        std::vector<std::vector<std::string>> answers;
        std::vector<Box_Answer> replies;
        bool chosen;
        std::string path;
        std::vector<std::string> texts;
        size_t asked;
    };
    // The fourth case, traced: map.pdf is chosen and exists, the question gets No, the dialog
    // opens a second time and its empty answer cancels. That makes one text, two requests and a
    // false result. In the last case the OK goes to the extension message and the Yes to the
    // question, with the file dialog shown once.
    const Case cases[] = {
        {{{folder + "/new.pdf"}}, {}, true, folder + "/new.pdf", {}, 1},
        {{{taken}}, {Box_Answer::Yes}, true, taken, {question}, 1},
        {{{taken}, {folder + "/other.pdf"}}, {Box_Answer::No}, true, folder + "/other.pdf", {question}, 2},
        {{{taken}, {}}, {Box_Answer::No}, false, "", {question}, 2},
        // Typed with another extension: repaired onto the file that exists.
        {{{folder + "/map.png"}}, {Box_Answer::OK, Box_Answer::Yes}, true, taken,
         {"拡張子を正しいpdfに変更します。", question}, 1},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that unused answers and recorded requests do not carry over
        // into the next one.
        Scripted_Files files;
        Scripted_Boxes boxes;
        for (const auto& a : c.answers) files.Dialogs->Answers.push_back(a);
        boxes.Box->Answers.assign(c.replies.begin(), c.replies.end());
        std::string path, name;
        EXPECT_EQ(Save_File_Dialog(nullptr, folder, "印刷", "PDFファイル\t*.pdf\t", "pdf", path, name,
                                   Replace_Question::Own_Box),
                  c.chosen)
            << c.path;
        if (c.chosen) {
            EXPECT_EQ(path, c.path);
        }
        EXPECT_EQ(boxes.Box->Texts(), c.texts) << c.path;
        // Stops the test on a wrong count, because the second request is indexed below.
        ASSERT_EQ(files.Dialogs->Requests.size(), c.asked) << c.path;
        // The file dialog must be told not to ask, or the user would get the same question twice.
        for (const File_Dialog_Request& r : files.Dialogs->Requests) EXPECT_FALSE(r.Asks_Replace);
        if (c.asked > 1) {
            EXPECT_EQ(files.Dialogs->Requests[1].Proposed, taken);  // asked again on it
        }
    }
    // The dialog's own question otherwise: the existing file is taken as chosen.
    Scripted_Files files;
    Scripted_Boxes boxes;
    files.Dialogs->Answers = {{taken}};
    std::string path, name;
    ASSERT_TRUE(Save_File_Dialog(nullptr, folder, "保存", "PDFファイル\t*.pdf\t", "pdf", path, name));
    EXPECT_TRUE(files.Dialogs->Requests[0].Asks_Replace);
    EXPECT_TRUE(boxes.Box->Requests.empty());
}

// Qt's save dialog asks before it chooses an existing file unless the caller asks instead.
TEST(FileDialog, QtSaveDialogAsksBeforeReplacingUnlessTheCallerDoes) {
    Test_App();
    Scripted_Runner runner;
    for (bool asks : {true, false}) {
        // Starts as the opposite of what is expected, so the comparison fails if the script does
        // not run.
        bool confirms = !asks;
        runner.Then([&](QDialog& d) {
            confirms = !static_cast<QFileDialog&>(d).testOption(QFileDialog::DontConfirmOverwrite);
            d.reject();
        });
        File_Dialog_Request r{File_Dialog_Request::Save, nullptr, "/tmp", "題", {}, "pdf", "", asks};
        Qt_File_Dialogs qt;
        EXPECT_TRUE(qt.Ask(r).empty());
        EXPECT_EQ(confirms, asks);
    }
}

TEST(FileDialog, OpenManyFolderAndLabel) {
    Test_App();
    Scripted_Files files;
    // One answer for each of the four calls that follow: three files, one file, Cancel, a folder.
    files.Dialogs->Answers = {{"/m/a.mpf", "/m/b.mpf", "/m/c.mpf"}, {"/m/a.mpf"}, {}, {"/tmp/out/"}};
    std::string folder;
    std::vector<std::string> paths, names;
    EXPECT_EQ(Open_Files_Dialog(nullptr, "/m", "地図", "mpf", folder, paths, names), 3);
    EXPECT_EQ(folder, "/m");
    EXPECT_EQ(names[2], "c.mpf");
    EXPECT_EQ(files.Dialogs->Requests[0].Filters[0].Description, "ファイル");
    EXPECT_EQ(files.Dialogs->Requests[0].Filters[0].Pattern, "*.mpf");
    EXPECT_EQ(Open_Files_Dialog(nullptr, "/m", "地図", "mpf", folder, paths, names), 1);
    // Cancel is told apart by -1, while a choice returns the number of files.
    EXPECT_EQ(Open_Files_Dialog(nullptr, "/m", "地図", "mpf", folder, paths, names), -1);
    std::string chosen;
    ASSERT_TRUE(Select_Folder_Dialog(nullptr, "", "フォルダ", chosen));
    // The closing slash of the answer is dropped.
    EXPECT_EQ(chosen, "/tmp/out");

    // The label shows the name typed, its tag the path with the extension.
    Scripted_Boxes boxes;
    // The assignment refills the used-up queue, but the recorded requests go on growing, so the
    // newest is read with back(). The second label call finds no answer left and is cancelled.
    files.Dialogs->Answers = {{"/work/result"}};
    QLabel label("前");
    ASSERT_TRUE(Select_File_to_Label(nullptr, &label, "csv", "/work", "出力", -1));
    EXPECT_EQ(files.Dialogs->Requests.back().Filters[0].Description, "*ファイル");
    EXPECT_EQ(label.text(), "result.csv");
    EXPECT_EQ(label.property("Tag").toString(), "/work/result.csv");
    EXPECT_FALSE(Select_File_to_Label(nullptr, &label, "csv", "/work", "出力", 0));
    EXPECT_EQ(label.text(), "result.csv");  // unchanged after Cancel
}

// Qt's own file dialog speaks Japanese: its buttons and labels come from
// Qt's translation.
TEST(FileDialog, QtDialogButtonsAreJapanese) {
    Test_App();
    Scripted_Runner runner;
    for (auto kind : {File_Dialog_Request::Open, File_Dialog_Request::Save}) {
        // Filled inside the script, because the dialog's controls are there to be read only while
        // it is shown.
        QStringList texts;
        runner.Then([&](QDialog& d) {
            // The mnemonic mark is taken out of the captions, since an & inside a word would keep
            // the search below from finding it.
            for (auto* b : d.findChildren<QAbstractButton*>())
                if (!b->text().isEmpty()) texts << b->text().remove('&');
            for (auto* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty()) texts << l->text().remove('&');
            d.reject();
        });
        Qt_File_Dialogs qt;
        EXPECT_TRUE(qt.Ask({kind, nullptr, "/tmp", "題", {}, "", ""}).empty());
        const QString all = texts.join('|');
        EXPECT_TRUE(all.contains(QString::fromUtf8("キャンセル"))) << all.toStdString();
        EXPECT_TRUE(all.contains(kind == File_Dialog_Request::Open ? QString::fromUtf8("開く") : QString::fromUtf8("保存")))
            << all.toStdString();
        EXPECT_FALSE(all.contains("Cancel")) << all.toStdString();
    }
}

// Qt's file dialog shows its dates the Japanese way and its size, type and
// date columns wide enough for what they hold.
TEST(FileDialog, QtDialogDatesAreJapaneseAndItsColumnsFit) {
    Test_App();
    QTemporaryDir folder;
    {
        QFile f(folder.filePath(QString::fromUtf8("人口統計データ.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(123456, 'x'));
    }
    Scripted_Runner runner;
    QString date;
    runner.Then([&](QDialog& d) {
        // The view is looked up by the object name Qt gives it in its own dialog. A failed ASSERT
        // leaves only this script; the runner then rejects the dialog, and the empty date fails
        // the comparison after it.
        auto* view = d.findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        // What the view shows, over the dialog's file system model.
        QAbstractItemModel* shown = view->model();
        auto* proxy = qobject_cast<QAbstractProxyModel*>(shown);
        auto* files = qobject_cast<QFileSystemModel*>(proxy ? proxy->sourceModel() : shown);
        ASSERT_NE(files, nullptr);
        // The file model's index is not valid in a proxy, so it is mapped before the view's model
        // is asked for rows.
        const QModelIndex file_root = files->index(folder.path());
        auto model = shown;
        const QModelIndex root = proxy ? proxy->mapFromSource(file_root) : file_root;
        // The folder is read on a thread of the model: wait for its rows.
        for (int i = 0; i < 200 && model->rowCount(root) == 0; ++i) {
            // A wait ends at the signal or after 50 ms, so 200 rounds give the folder about ten
            // seconds to load.
            QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
            if (model->rowCount(root) == 0) loaded.wait(50);
        }
        ASSERT_EQ(model->rowCount(root), 1);
        Process_Events();
        date = model->index(0, 3, root).data().toString();
        QHeaderView* header = view->header();
        // Column 0, the file name, is left out. The others must hold the wider of heading and cell
        // text plus 8 pixels.
        for (int c = 1; c < 4; ++c) {
            const QString heading = model->headerData(c, Qt::Horizontal).toString();
            const QString text = model->index(0, c, root).data().toString();
            const int needed = std::max(header->fontMetrics().horizontalAdvance(heading),
                                        view->fontMetrics().horizontalAdvance(text)) +
                               8;
            EXPECT_GE(header->sectionSize(c), needed) << c << " " << text.toStdString();
        }
        // A picture is saved only when ZV_SHOT names a folder, which has to exist already.
        if (const char* k = std::getenv("ZV_SHOT")) d.grab().save(QString::fromStdString(std::string(k) + "/file_dialog.png"));
        d.reject();
    });
    Qt_File_Dialogs qt;
    EXPECT_TRUE(qt.Ask({File_Dialog_Request::Open, nullptr, folder.path().toStdString(), "題", {}, "", ""}).empty());
    // Built from the file's own time, so the test does not depend on the day it runs. It uses the
    // default locale, so an English default would still match; the two checks after it rule that
    // out.
    const QString expected = QLocale().toString(QFileInfo(folder.filePath(QString::fromUtf8("人口統計データ.csv"))).lastModified(),
                                                QLocale::ShortFormat);
    EXPECT_EQ(date, expected);
    EXPECT_FALSE(date.contains("Dec") || date.contains("Jan") || date.contains("PM") || date.contains("AM"))
        << date.toStdString();
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

TEST(FileDialog, ColourDialogKeepsWhiteCustomColours) {
    Test_App();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& c = static_cast<QColorDialog&>(d);
        // Custom colours are static in QColorDialog and shared by the whole program, so they can
        // be read without the dialog object.
        EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 255, 255));
        c.setCurrentColor(QColor(10, 20, 30));
        c.accept();
    });
    int32_t colour = -5;
    ASSERT_TRUE(Choose_Color(nullptr, colour));
    // Red is in the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210. The
    // cancelled call below must leave this number as it is.
    EXPECT_EQ(colour, 10 + 256 * 20 + 65536 * 30);
    runner.Then([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(Choose_Color(nullptr, colour));
    EXPECT_EQ(colour, 10 + 256 * 20 + 65536 * 30);
}

}  // namespace
