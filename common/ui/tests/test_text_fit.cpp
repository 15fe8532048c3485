// The shared check that no text of a window is cut by its control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "common/ui/testing/ui_testing.h"
#include "nwGrid/ui/nw_grid.h"

namespace {

const QString Long = QString::fromUtf8("等値線の間隔を自動で設定する");

bool Names(const std::vector<std::string>& found, const std::string& name) {
    return std::any_of(found.begin(), found.end(), [&](const std::string& f) { return f.rfind(name + " ", 0) == 0; });
}

// Each kind of control, once too narrow for its text and once wide enough.
TEST(TextFit, EachKindOfControlNarrowIsReportedWideIsNot) {
    Test_App();
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance(Long);
    struct Case {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        int extra;  // what the control needs besides the text
    };
    const Case cases[] = {
        {"label", [](QWidget* p) { return new QLabel(Long, p); }, 0},
        {"button", [](QWidget* p) { return new QPushButton(Long, p); }, 12},
        {"check", [](QWidget* p) { return new QCheckBox(Long, p); }, 30},
        {"radio", [](QWidget* p) { return new QRadioButton(Long, p); }, 30},
        {"group", [](QWidget* p) { return new QGroupBox(Long, p); }, 30},
    };
    for (const Case& c : cases) {
        for (const bool wide : {false, true}) {
            QWidget form;
            form.resize(width * 2 + 100, 200);
            QWidget* w = c.make(&form);
            w->setObjectName(c.kind);
            // Narrower than the text; wide: the text and the room a check box's
            // indicator, a button's frame or a group box's margin takes.
            w->setGeometry(10, 10, wide ? width + c.extra + 10 : width - 8, 40);
            form.show();
            Process_Events();
            const auto found = Clipped_Texts(&form);
            EXPECT_EQ(Names(found, c.kind), !wide) << c.kind << (wide ? " wide" : " narrow") << ": "
                                                   << (found.empty() ? "" : found.front());
        }
    }
}

TEST(TextFit, HiddenControlsAreSkippedAndPagesOfTabsAreAllChecked) {
    Test_App();
    QWidget form;
    form.resize(400, 300);
    auto* hidden = new QLabel(Long, &form);
    hidden->setObjectName("lblHidden");
    hidden->setGeometry(0, 0, 20, 20);
    hidden->hide();
    auto* tabs = new QTabWidget(&form);
    tabs->setGeometry(0, 30, 400, 260);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QString::fromUtf8("設定"));
    tabs->addTab(second, QString::fromUtf8("表示"));
    auto* on_second = new QCheckBox(Long, second);
    on_second->setObjectName("chkSecond");
    on_second->setGeometry(0, 0, 40, 20);
    form.show();
    Process_Events();
    const auto found = Clipped_Texts(&form);
    EXPECT_FALSE(Names(found, "lblHidden"));
    EXPECT_TRUE(Names(found, "chkSecond"));  // on the page not shown
    EXPECT_EQ(found.size(), 1u);
    const ::testing::AssertionResult fit = Texts_Fit(&form);
    EXPECT_FALSE(fit);
    EXPECT_NE(std::string(fit.message()).find("chkSecond"), std::string::npos);
}

TEST(TextFit, AControlReachingPastItsFrameIsCutThereAndTabsTooNarrowAreReported) {
    Test_App();
    QWidget form;
    form.resize(600, 300);
    auto* frame = new QGroupBox(QString::fromUtf8("枠"), &form);
    frame->setGeometry(0, 0, 120, 100);
    auto* label = new QLabel(Long, frame);  // wide enough itself, but the frame ends first
    label->setObjectName("lblInFrame");
    label->setGeometry(20, 30, 400, 20);
    auto* tabs = new QTabWidget(&form);
    tabs->setObjectName("tabs");
    tabs->setGeometry(0, 120, 60, 150);  // room for the first tab only
    tabs->addTab(new QWidget, Long);
    tabs->addTab(new QWidget, Long);
    form.show();
    Process_Events();
    const auto found = Clipped_Texts(&form);
    EXPECT_TRUE(Names(found, "lblInFrame"));
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [](const std::string& f) { return f.find("tab 1") != std::string::npos; }));
}

// A grid's cells, column headings and row headings are checked against
// their column's width: the grid cuts a text that leaves less than 4 px of
// the 2 px margins on each side.
TEST(TextFit, GridCellsHeadingsAndRowHeadingsNarrowerThanTheirTextAreReported) {
    Test_App();
    QWidget form;
    form.resize(600, 300);
    auto* grid = new nwGrid(&form);
    grid->setObjectName("nwGrid");
    grid->setGeometry(0, 0, 600, 300);
    grid->AddLayer("表", 0, 2, 2, 1, 1, 2, 1, false, false, false, false, false, false, false);
    grid->GridData(0, 0, 0, Long);
    grid->GridData(0, 1, 1, "12");
    grid->FixedYSData(0, 1, 1, Long);
    grid->FixedXSData(0, 0, 1, Long);
    grid->Show();
    form.show();
    Process_Events();
    const QFontMetrics fm(Find(&form, "picGrid")->font());
    const int need = fm.horizontalAdvance(Long) + 5;
    struct Case {
        const char* where;
        std::function<void(int)> width;  // sets the width of the column the text stands in
    };
    const Case cases[] = {
        {"cell (0, 0)", [&](int w) { grid->GridWidth(0, 0, w); }},
        {"heading (1, 1)", [&](int w) { grid->GridWidth(0, 1, w); }},
        {"row heading (0, 1)", [&](int w) { grid->FixedXSWidth(0, 0, w); }},
    };
    for (const Case& c : cases) c.width(need);
    EXPECT_EQ(Clipped_Texts(&form), std::vector<std::string>{});
    for (const Case& c : cases) {
        c.width(need - 1);
        const auto found = Clipped_Texts(&form);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const std::string& f) { return f.find(c.where) != std::string::npos; }))
            << c.where;
        EXPECT_EQ(found.size(), 1u) << c.where;
        // A data sheet's cells and row headings are left out; its column
        // headings are not.
        const auto headings = Clipped_Texts(&form, Text_Check::Not_Grid_Cells);
        EXPECT_EQ(headings.size(), std::string(c.where).rfind("heading", 0) == 0 ? 1u : 0u) << c.where;
        c.width(need);
    }
}

}  // namespace
