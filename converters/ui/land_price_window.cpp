/*
 * Runs the window that turns the land price files of the chosen prefectures and years into one CSV
 * file. The data folder and the data kind decide which files are looked for; a scan fills the
 * prefecture and year lists, and its result is kept so that a conversion can tell in advance which
 * files are missing. The widgets hold the user's choices: the folder is read back from its label
 * and the output path from its label's tag. A conversion checks those choices first, then reads
 * every file into one shared point store, and writes only when all of them were read. The folder
 * is loaded from a settings file at start and saved by the end button.
 */
#include "converters/ui/land_price_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/file_util.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/ui/desktop_open.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/wait_cursor.h"
#include "converters/ui/converter_window_parts.h"

namespace {

// Ties a check box to the flag it controls through a pointer to member. Build and Checked_Columns
// both walk the table by index, so checks_[i] belongs to row i, and a reordered row moves its box
// and its flag together.
struct Check_Row {
    const char* Name;
    const char* Caption;
    bool LandPrice_Columns::*Flag;
};
// The check boxes of "取得項目" in their order on the window.
constexpr std::array<Check_Row, 14> Check_Rows = {{
    {"chkPLP", "地価", &LandPrice_Columns::PLP},
    {"chkAAC", "行政コード", &LandPrice_Columns::AAC},
    {"chkAC1", "地積", &LandPrice_Columns::AC1},
    {"chkPU1", "利用状況", &LandPrice_Columns::PU1},
    {"chkBS1", "建物構造", &LandPrice_Columns::BS1},
    {"chkWAF", "水道供給施設有無", &LandPrice_Columns::WAF},
    {"chkGAF", "ガス供給施設有無", &LandPrice_Columns::GAF},
    {"chkSEF", "下水供給施設有無", &LandPrice_Columns::SEF},
    {"chkRCL", "用途地域", &LandPrice_Columns::RCL},
    {"chkBC1", "建ぺい率", &LandPrice_Columns::BC1},
    {"chkFR1", "容積率", &LandPrice_Columns::FR1},
    {"chkDs1", "駅からの距離", &LandPrice_Columns::Ds1},
    {"chkChange", "前年次からの地価変動額", &LandPrice_Columns::Change},
    {"chkChangeRate", "前年次からの地価変動率", &LandPrice_Columns::ChangeRate},
}};

Box_Answer Tivarel_Box(const std::string& text, Box_Buttons buttons = Box_Buttons::OK, Box_Icon icon = Box_Icon::None) {
    return Converter_Box(Tivarel_Title, text, buttons, icon);
}
void Tivarel_Warn(const std::string& text) { Tivarel_Box(text, Box_Buttons::OK, Box_Icon::Exclamation); }

// Needs a list in MultiSelection mode, which Build sets on both lists; in single selection mode
// each newly selected row would replace the one before.
void Select_All(QListWidget* list, bool on) {
    for (int i = list->count() - 1; i >= 0; --i) list->item(i)->setSelected(on);
}

// The selected rows of a list, in list order.
std::vector<std::string> Selected(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out.push_back(list->item(i)->text().toStdString());
    return out;
}

// The constructor's read and End's write both take the path from here, so they use the same file.
std::string Settings_Path(const Tivarel_Places& p) { return p.Settings_Folder + "/varloten.ini"; }

}  // namespace

// Takes the folder from the first line only. A missing file, a file without lines and a line of
// nothing but spaces give an empty string. For example, " D:/data ,1" loses its leading space, is
// cut at the comma to "D:/data " and ends as "D:/data".
std::string Read_Tivarel_Settings(const std::string& path) {
    std::vector<std::string> lines;
    if (!File_Exist(path) || Read_Text_File(path, false, lines) < 1) return {};
    std::string line = lines[0];
    const std::size_t a = line.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    line.erase(0, a);
    if (line.front() == '"') {
        // The search starts at 1 to pass the opening quote. In "D:/a",1 with its quotes the
        // closing one is at index 5, so 4 characters from index 1 are taken. Without a closing
        // quote the rest of the line is the folder.
        const std::size_t q = line.find('"', 1);
        return line.substr(1, q == std::string::npos ? std::string::npos : q - 1);
    }
    // Without a comma, find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find(','));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

bool Write_Tivarel_Settings(const std::string& path, const std::string& folder, std::string& message) {
    // Shift_JIS where the path has a Shift_JIS form, else UTF-8 after a byte
    // order mark, so that no folder name is lost and the reading, which asks
    // nothing, takes it back whole.
    return Replace_File(path, Text_File_Bytes(folder + "\r\n"), &message);
}

frmKokudoLandPrice::frmKokudoLandPrice(Tivarel_Places places, QWidget* parent)
    : QWidget(parent), places_(std::move(places)) {
    // Build comes first because the label set next and the two radio buttons the scan asks do not
    // exist before it. The body uses places_, as the parameter has been moved from.
    Build();
    lblFolder->setText(QString::fromStdString(Read_Tivarel_Settings(Settings_Path(places_))));
    Scan_Data_Folder();
}

// The window owns the progress view, which is no child widget, and must delete it itself. The bar
// and label the view was given are still alive here, since Qt deletes child widgets later, in the
// base destructor.
frmKokudoLandPrice::~frmKokudoLandPrice() { delete progress_view_; }

void frmKokudoLandPrice::Build() {
    Set_Form(this, "frmKokudoLandPrice", "国土数値情報JPGIS準拠地価データ→CSVファイル変換プログラム", Twips_Of(680), Twips_Of(544));
    auto* fraFolder = Put<QGroupBox>(this, "fraFolder", "データフォルダ", Twips_Of(8), Twips_Of(8), Twips_Of(664), Twips_Of(54));
    auto* cmdFolderSelect = Put_Button(fraFolder, "cmdFolderSelect", "フォルダ選択", Twips_Of(10), Twips_Of(20), Twips_Of(100), Twips_Of(26));
    lblFolder = Put<QLabel>(fraFolder, "lblFolder", "", Twips_Of(118), Twips_Of(22), Twips_Of(536), Twips_Of(22));
    lblFolder->setFrameShape(QFrame::Panel);
    lblFolder->setFrameShadow(QFrame::Sunken);

    auto* fraData = Put<QGroupBox>(this, "fraData", "取得データ", Twips_Of(8), Twips_Of(68), Twips_Of(664), Twips_Of(46));
    Put_Array<QRadioButton>(optData, fraData, "optData", {"地価公示", "都道府県地価調査"}, Twips_Of(12), Twips_Of(18), Twips_Of(180), Twips_Of(22),
                            Twips_Of(200), 0);
    // Set before the toggled signals are connected, so it starts no scan; the constructor scans
    // once the folder is known.
    optData[0]->setChecked(true);

    auto* fraPref = Put<QGroupBox>(this, "fraPref", "変換都道府県", Twips_Of(8), Twips_Of(120), Twips_Of(200), Twips_Of(300));
    lstGyousei = Put<QListWidget>(fraPref, "lstGyousei", "", Twips_Of(8), Twips_Of(20), Twips_Of(184), Twips_Of(240));
    lstGyousei->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* cmdAllSelect = Put_Button(fraPref, "cmdAllSelect", "すべて選択", Twips_Of(8), Twips_Of(266), Twips_Of(88), Twips_Of(26));
    auto* cmdAllNonSelect = Put_Button(fraPref, "cmdAllNonSelect", "選択クリア", Twips_Of(104), Twips_Of(266), Twips_Of(88), Twips_Of(26));

    auto* fraYear = Put<QGroupBox>(this, "fraYear", "取得年次", Twips_Of(214), Twips_Of(120), Twips_Of(200), Twips_Of(300));
    lstYear = Put<QListWidget>(fraYear, "lstYear", "", Twips_Of(8), Twips_Of(20), Twips_Of(184), Twips_Of(240));
    lstYear->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* cmdYearSelect = Put_Button(fraYear, "cmdYearSelect", "すべて選択", Twips_Of(8), Twips_Of(266), Twips_Of(88), Twips_Of(26));
    auto* cmdYearClear = Put_Button(fraYear, "cmdYearClear", "選択クリア", Twips_Of(104), Twips_Of(266), Twips_Of(88), Twips_Of(26));

    auto* fraItems = Put<QGroupBox>(this, "fraItems", "取得項目", Twips_Of(420), Twips_Of(120), Twips_Of(252), Twips_Of(300));
    // The step of 19.5 lets the rows fit the frame of height 300: the last one, i = 13, starts at
    // 273.5 and ends at 292.5.
    for (std::size_t i = 0; i < Check_Rows.size(); ++i)
        checks_[i] = Put<QCheckBox>(fraItems, Check_Rows[i].Name, Check_Rows[i].Caption, Twips_Of(10), Twips_Of(20 + 19.5 * i),
                                    Twips_Of(236), Twips_Of(19));
    checks_[0]->setChecked(true);

    auto* fraOut = Put<QGroupBox>(this, "fraOut", "属性データ出力CSVファイル", Twips_Of(8), Twips_Of(426), Twips_Of(664), Twips_Of(54));
    auto* cmdKojiLandPriceFile = Put_Button(fraOut, "cmdKojiLandPriceFile", "設定", Twips_Of(10), Twips_Of(20), Twips_Of(70), Twips_Of(26));
    auto* cmdCSVRelease = Put_Button(fraOut, "cmdCSVRelease", "解除", Twips_Of(86), Twips_Of(20), Twips_Of(70), Twips_Of(26));
    lblCSVOut = Put<QLabel>(fraOut, "lblCSVOut", "未設定", Twips_Of(164), Twips_Of(22), Twips_Of(490), Twips_Of(22));
    lblCSVOut->setFrameShape(QFrame::Panel);
    lblCSVOut->setFrameShadow(QFrame::Sunken);
    // The tag, not the visible text, tells whether an output file is set: Convert refuses to run
    // while it is empty.
    Set_Label_Tag(lblCSVOut, "");

    ProgressBar = Put<QProgressBar>(this, "ProgressBar", "", Twips_Of(8), Twips_Of(490), Twips_Of(330), Twips_Of(18));
    ProgressBar->setTextVisible(false);
    lblCaption = Put<QLabel>(this, "lblCaption", "", Twips_Of(8), Twips_Of(512), Twips_Of(330), Twips_Of(22));
    ProgressBar->hide();
    lblCaption->hide();
    progress_view_ = new Widget_Progress_View(ProgressBar, lblCaption);
    progress_.View = progress_view_;
    auto* cmdOK = Put_Button(this, "cmdOK", "変換", Twips_Of(380), Twips_Of(496), Twips_Of(92), Twips_Of(32));
    auto* cmdHelp = Put_Button(this, "cmdHelp", "解説", Twips_Of(478), Twips_Of(496), Twips_Of(92), Twips_Of(32));
    auto* cmdEnd = Put_Button(this, "cmdEnd", "終了", Twips_Of(578), Twips_Of(496), Twips_Of(92), Twips_Of(32));

    connect(cmdFolderSelect, &QPushButton::clicked, this, [this] { Choose_Folder(); });
    // Switching the kind toggles both buttons, one off and one on. Acting only on the one switched
    // on gives a single scan per change.
    for (QRadioButton* o : optData)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Scan_Data_Folder();
        });
    connect(cmdAllSelect, &QPushButton::clicked, this, [this] { Select_All(lstGyousei, true); });
    connect(cmdAllNonSelect, &QPushButton::clicked, this, [this] { Select_All(lstGyousei, false); });
    connect(cmdYearSelect, &QPushButton::clicked, this, [this] { Select_All(lstYear, true); });
    connect(cmdYearClear, &QPushButton::clicked, this, [this] { Select_All(lstYear, false); });
    connect(cmdKojiLandPriceFile, &QPushButton::clicked, this, [this] {
        const std::string tag = Label_Tag(lblCSVOut);
        Select_File_to_Label(this, lblCSVOut, "CSV", tag.empty() ? Converter_Program_Folder() : tag, "出力ファイル",
                             true);
    });
    connect(cmdCSVRelease, &QPushButton::clicked, this, [this] {
        // Text and tag have to change together, or the window would show no file while Convert
        // still wrote to the old one.
        lblCSVOut->setText("未設定");
        Set_Label_Tag(lblCSVOut, "");
    });
    connect(cmdHelp, &QPushButton::clicked, this, [] { Open_by_Association(Converter_Data_File("Tivarelの説明.txt")); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Convert(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { End(); });
}

// The same code goes to the scan, the file names, the reader and the writer, so they all work on
// one kind of data.
std::string frmKokudoLandPrice::Data_Kind() const { return optData[0]->isChecked() ? "L01" : "L02"; }
std::string frmKokudoLandPrice::Data_Folder() const { return lblFolder->text().toStdString(); }

LandPrice_Columns frmKokudoLandPrice::Checked_Columns() const {
    LandPrice_Columns c;
    for (std::size_t i = 0; i < Check_Rows.size(); ++i) c.*(Check_Rows[i].Flag) = checks_[i]->isChecked();
    return c;
}

// Refills both lists and replaces scan_ in one go, because Convert looks up the selected rows in
// scan_. Clearing the lists also drops the user's selection. The leading :: is needed to reach the
// free function, which this method's name hides.
void frmKokudoLandPrice::Scan_Data_Folder() {
    lstGyousei->clear();
    lstYear->clear();
    scan_ = ::Scan_Data_Folder(Data_Folder(), Data_Kind());
    for (const std::string& s : scan_.Pref_Items) lstGyousei->addItem(QString::fromStdString(s));
    for (const std::string& s : scan_.Year_Items) lstYear->addItem(QString::fromStdString(s));
}

void frmKokudoLandPrice::Choose_Folder() {
    std::string chosen;
    // A cancelled dialog or an empty choice leaves the folder, the lists and the selection as they
    // were.
    if (!Select_Folder_Dialog(this, Data_Folder(), "データフォルダ", chosen) || chosen.empty()) return;
    lblFolder->setText(QString::fromStdString(chosen));
    Scan_Data_Folder();
    // Skipped files are reported only after a folder is chosen; the scans at start and on a change
    // of kind stay silent.
    if (!scan_.Skipped.empty()) {
        std::string list;
        for (const std::string& name : scan_.Skipped) list += name + "\r\n";
        Tivarel_Warn("次のファイルは名前が地価データの形式ではないため読み込みません。\r\n" + list);
    }
}

// Returns true only when the CSV file was written. Every check that can refuse the job comes
// before the first data file is read, and each refusal leaves the window ready for another try.
bool frmKokudoLandPrice::Convert() {
    const std::vector<std::string> prefs = Selected(lstGyousei);
    const std::vector<std::string> years = Selected(lstYear);
    const std::string out = Label_Tag(lblCSVOut);
    if (prefs.empty()) {
        Tivarel_Warn("変換する都道府県を選択してください。");
        return false;
    }
    if (years.empty()) {
        Tivarel_Warn("取得する年次を選択してください。");
        return false;
    }
    if (out.empty()) {
        Tivarel_Warn("属性データ出力CSVファイルを設定してください。");
        return false;
    }
    // Whether the file can be written, without touching an existing one.
    {
        // The inner block ends the probe's life here, long before the real output is written to
        // the same path.
        File_Replacer probe;
        std::string message;
        if (!probe.Open(out, &message)) {
            Tivarel_Warn(message);
            return false;
        }
    }
    // Both rely on the list items beginning with digits, a two-digit prefecture code or a
    // four-digit year, since std::stoi throws on other text. An item starting with "2005" gives
    // 2005, which is index 2005 - 1983 = 22 in Data_Exist.
    auto code_of = [](const std::string& item) { return std::stoi(item.substr(0, 2)); };
    auto year_of = [](const std::string& item) { return std::stoi(item.substr(0, 4)); };
    // Gathers every missing pair before stopping, so the user sees them all at once. Two
    // prefectures and three years need six files, and one absent file refuses the whole
    // conversion.
    std::string report;
    for (const std::string& p : prefs)
        for (const std::string& y : years) {
            const int32_t code = code_of(p), year = year_of(y);
            if (!scan_.Data_Exist[static_cast<size_t>(code)][static_cast<size_t>(year - 1983)])
                report += std::string(Pref_Name[static_cast<size_t>(code)]) + "の" + std::to_string(year) +
                          "年のファイルがありません。\r\n";
        }
    if (!report.empty()) {
        Tivarel_Warn("ファイルが足りません。");
        Tivarel_Box(report);
        return false;
    }
    // Asked last, so the output file is not brought up while input files are still missing.
    if (!May_Write_Label_File(lblCSVOut, Tivarel_Title)) return false;

    const std::string kind = Data_Kind();
    // The entries are stored prefecture by prefecture with the years inside, so year j of
    // prefecture i is at i * Years + j. With 3 years, the last year of the second prefecture is at
    // 1 * 3 + 2 = 5.
    LandPrice_Files files;
    files.Prefs = static_cast<int32_t>(prefs.size());
    files.Years = static_cast<int32_t>(years.size());
    LandPrice_Points points;
    points.Points.reserve(1001);
    std::string problems;
    Wait_Cursor busy;
    bool read_all = true;
    for (const std::string& p : prefs) {
        for (const std::string& y : years) {
            // The reference stays valid through this pass, because the vector grows again only in
            // the next one.
            LandPrice_File& f = files.Files.emplace_back();
            f.Pref_Code = code_of(p);
            f.Year = year_of(y);
            f.File_Name = LandPrice_File_Name(kind, f.Pref_Code, f.Year);
            // All files append to the same point list, so a file's share is the size before
            // reading and the growth after it. If the first file adds 120 points and the second
            // 80, the second has First_Point 120 and Point_Count 80.
            f.First_Point = static_cast<int32_t>(points.Points.size());
            std::string problem;
            if (!Read_LandPrice_File(Data_Folder() + "/" + f.File_Name, kind, points, &progress_, problem))
                read_all = false;
            // A file can be read and still leave a note. Notes are gathered for all files and
            // shown once, either with the failure or after a successful write.
            if (!problem.empty()) problems += problem + "\r\n";
            f.Point_Count = static_cast<int32_t>(points.Points.size()) - f.First_Point;
            if (!read_all) break;
        }
        if (!read_all) break;
    }
    std::string message;
    int32_t series = 0;
    // The && keeps the writer from running after a failed read, so an incomplete set of files
    // never reaches the output.
    const bool written =
        read_all && Write_LandPrice_CSV(files, points, kind, Checked_Columns(), out, message, &series);
    // The progress display and the wait cursor are ended before any message box waits for the
    // user.
    Hide_Progress(progress_);
    busy.End();
    if (!read_all) {
        Tivarel_Warn(problems);
        Tivarel_Box("変換できませんでした。");
        return false;
    }
    if (!written) {
        Tivarel_Warn(message);
        Tivarel_Box("変換できませんでした。");
        return false;
    }
    if (!problems.empty()) Tivarel_Warn(problems);
    // A run without any series still counts as a success, because the heading line has been
    // written.
    if (series == 0) Tivarel_Warn("地価のデータが見つかりませんでした。見出しの行だけを出力しました。");
    Tivarel_Box("ファイルを変換しました。");
    Offer_to_Open_Output(Tivarel_Title, out);
    return true;
}

// Saves the folder shown in the window and then closes it. The settings folder is created first,
// so that the file has a place to go. A failed save only warns, and the window closes all the
// same.
void frmKokudoLandPrice::End() {
    std::string message;
    if (!places_.Settings_Folder.empty()) Make_Folder(places_.Settings_Folder);
    if (!Write_Tivarel_Settings(Settings_Path(places_), Data_Folder(), message)) Tivarel_Warn(message);
    close();
}
