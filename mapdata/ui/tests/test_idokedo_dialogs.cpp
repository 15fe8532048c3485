/*
 * Scripts the latitude and longitude dialogs from opening to closing and checks what the caller
 * gets back. Each test queues a lambda with Then before it calls Input_IdoKedo or
 * Input_IdoKedo_Points, because the call blocks while the dialog runs and the lambda is what works
 * the controls and ends it. Inside the lambda the checks are on texts, focus and buttons; after
 * the call they are on the values passed by reference and on the messages that Scripted_Boxes
 * gathered.
 */
#include "mapdata/ui/idokedo_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"

namespace {

const std::string Shots = std::string(ZV_TEST_DIR) + "/screenshots/";

QLineEdit* Box(QDialog& d, const QString& name) { return Find<QLineEdit>(&d, name); }
void OK(QDialog& d) { Click(Find<QPushButton>(&d, "cmdOk")); }

TEST(IdoKedoEntry, DegreesMinutesSecondsHopsAndRefusals) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "緯度経度入力");
        EXPECT_EQ(Box(d, "txtIdo60[0]")->text(), "35");
        EXPECT_EQ(Box(d, "txtIdo60[1]")->text(), "30");
        EXPECT_EQ(Box(d, "txtIdo60[2]")->text(), "0");
        EXPECT_EQ(Box(d, "txtKedo60[0]")->text(), "139");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optIdo1[0]")->isChecked());
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Shots + "idokedo_dms.png", why)) << why;

        Type(Box(d, "txtIdo60[0]"), "36");
        EXPECT_TRUE(Box(d, "txtIdo60[1]")->hasFocus());  // two digits: on to the minutes
        Type(Box(d, "txtIdo60[1]"), "60");               // 60 minutes are accepted
        EXPECT_TRUE(Box(d, "txtIdo60[2]")->hasFocus());
        Type(Box(d, "txtIdo60[2]"), "12.5");
        Focus(Box(d, "txtKedo60[0]"));
        EXPECT_EQ(Box(d, "txtIdo60[2]")->text(), "12.5");  // the seconds never move on
        Type(Box(d, "txtKedo60[0]"), "14");
        EXPECT_TRUE(Box(d, "txtKedo60[0]")->hasFocus());
        // The box still has the focus, so this key follows the 14 and makes 140, the text that
        // comes back when 181 is refused below.
        Type(Box(d, "txtKedo60[0]"), "0");
        EXPECT_TRUE(Box(d, "txtKedo60[1]")->hasFocus());  // three digits for the longitude

        // 91 degrees of latitude: refused, the earlier text and the focus come back.
        Type(Box(d, "txtIdo60[0]"), "91");
        EXPECT_EQ(Box(d, "txtIdo60[0]")->text(), "36");
        EXPECT_TRUE(Box(d, "txtIdo60[0]")->hasFocus());
        // The limits are inclusive: 90 here and 180 further down stay, while 91 and 181 are
        // refused.
        Type(Box(d, "txtIdo60[0]"), "90");
        EXPECT_EQ(Box(d, "txtIdo60[0]")->text(), "90");
        Type(Box(d, "txtKedo60[0]"), "181");
        EXPECT_EQ(Box(d, "txtKedo60[0]")->text(), "140");
        Type(Box(d, "txtKedo60[0]"), "180");
        EXPECT_EQ(Box(d, "txtKedo60[0]")->text(), "180");
        Focus(Box(d, "txtKedo60[2]"));
        Type(Box(d, "txtKedo60[2]"), "-5");
        // Moving the focus away is what gets the seconds checked: -5 is refused and the 0 comes
        // back.
        Focus(Box(d, "txtKedo60[1]"));
        EXPECT_EQ(Box(d, "txtKedo60[2]")->text(), "0");
        Type(Box(d, "txtKedo60[1]"), "x");  // a letter only: the earlier text, silently
        Focus(Box(d, "txtKedo60[2]"));
        EXPECT_EQ(Box(d, "txtKedo60[1]")->text(), "0");
        Click(Find<QRadioButton>(&d, "optIdo1[1]"));
        OK(d);
    });
    float lat = 35.5f, lon = 139.0f;
    ASSERT_TRUE(Input_IdoKedo(lat, lon, 0, true));
    // One message for each number refused, in the order typed: 91, 181, -5. The letter x adds
    // none.
    EXPECT_EQ(boxes.Box->Texts(),
              (std::vector<std::string>{"値が大きすぎます", "値が大きすぎます", "値が小さすぎます"}));
    // The boxes add up to 90 + 1 + 0.00347 = 91.00347, and the south button clicked before OK
    // makes the result negative.
    EXPECT_FLOAT_EQ(lat, -(90 + 60.0f / 60 + 12.5f / 3600));
    EXPECT_FLOAT_EQ(lon, 180);
}

TEST(IdoKedoEntry, DecimalHemispheresAndCancel) {
    Test_App();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(Box(d, "txtIdo10")->text(), "33.5");
        EXPECT_TRUE(Find<QRadioButton>(&d, "optIdo1[1]")->isChecked());  // south
        EXPECT_TRUE(Find<QRadioButton>(&d, "optKedo1[0]")->isChecked());
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Shots + "idokedo_decimal.png", why)) << why;
        OK(d);
    });
    // The sign is carried by the hemisphere buttons, not by the box: -33.5 is shown as 33.5 with
    // south checked and is put together again after OK.
    float lat = -33.5f, lon = 151.25f;
    ASSERT_TRUE(Input_IdoKedo(lat, lon, -1, true));
    EXPECT_FLOAT_EQ(lat, -33.5f);
    EXPECT_FLOAT_EQ(lon, 151.25f);

    // Full-width digits become half-width when the box is left.
    runner.Then([](QDialog& d) {
        // This call passes false as its last argument, which leaves out the hemisphere choice; the
        // call above passed true and shows it.
        EXPECT_FALSE(Find<QGroupBox>(&d, "framKeii[0]")->isVisible());
        Type(Box(d, "txtIdo10"), "３５．２５");
        Focus(Box(d, "txtKedo10"));
        EXPECT_EQ(Box(d, "txtIdo10")->text(), "35.25");
        OK(d);
    });
    lat = -10, lon = -20;
    ASSERT_TRUE(Input_IdoKedo(lat, lon, -1, false));
    EXPECT_FLOAT_EQ(lat, 35.25f);
    EXPECT_FLOAT_EQ(lon, 20);  // without hemispheres: positive

    runner.Then([](QDialog& d) {
        Type(Box(d, "txtIdo10"), "1");
        // Closing drops the 1 just typed, so lat still holds the 35.25 of the call before.
        d.close();
    });
    EXPECT_FALSE(Input_IdoKedo(lat, lon, -1, true));
    EXPECT_FLOAT_EQ(lat, 35.25f);
}

// Enter presses OK while the typed box still has the focus: the box is
// checked as leaving it would check it, and a value out of range keeps the
// dialog open with the earlier text, in either entry form.
TEST(IdoKedoEntry, EnterChecksTheBoxBeingTyped) {
    Test_App();
    struct Form {
        // Handed on as the third argument of Input_IdoKedo: -1 opens the decimal boxes, 0 those
        // for degrees, minutes and seconds.
        int16_t decimal;
        const char* box;
        const char* typed;
        const char* earlier;
    };
    for (const Form& form : {Form{-1, "txtIdo10", "95", "35.5"}, Form{0, "txtIdo60[0]", "100", "35"}}) {
        // Made anew for each form, so that the messages of the first case are not counted in the
        // second.
        Scripted_Runner runner;
        Scripted_Boxes boxes;
        bool stayed = false;
        runner.Then([&](QDialog& d) {
            QLineEdit* box = Box(d, form.box);
            Focus(box);
            // Set as a whole instead of key by key: typed, 100 would move the focus to the minutes
            // after its second digit, and Enter would no longer meet an unchecked box.
            box->setText(QString::fromUtf8(form.typed));
            QTest::keyClick(box, Qt::Key_Return);
            stayed = d.isVisible();
            EXPECT_EQ(box->text(), form.earlier) << form.box;
            if (d.isVisible()) {
                QTest::keyClick(box, Qt::Key_Return);  // the earlier text is taken
                // Ends the dialog even when the second Enter did not, so that a failure shows up
                // as a false result and not as a dialog left open.
                if (d.isVisible()) Click(Find<QPushButton>(&d, "cmdCancel"));
            }
        });
        float lat = 35.5f, lon = 139.0f;
        EXPECT_TRUE(Input_IdoKedo(lat, lon, form.decimal, true)) << form.box;
        EXPECT_TRUE(stayed) << form.box;
        EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"値が大きすぎます"}) << form.box;
        EXPECT_FLOAT_EQ(lat, 35.5f) << form.box;
    }
}

TEST(IdoKedoPoints, TwoPointsDatumAndValueForm) {
    Test_App();
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    runner.Then([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "緯度経度設定");
        EXPECT_EQ(Find<QGroupBox>(&d, "framIdoKedo[0]")->title(), "画像の左上");
        EXPECT_FALSE(Find<QGroupBox>(&d, "framSokutikei")->isEnabled());
        EXPECT_TRUE(Find<QRadioButton>(&d, "optSokutikei[1]")->isChecked());
        EXPECT_EQ(Find<QLabel>(&d, "lblIdo1")->text(), "北緯35度30分0秒");
        EXPECT_EQ(Find<QLabel>(&d, "lblKedo2")->text(), "東経139度0分0秒");
        std::string why;
        EXPECT_TRUE(Compare_Screenshot(&d, Shots + "idokedo_points.png", why)) << why;
        OK(d);  // both points equal: refused
        EXPECT_TRUE(d.isVisible());
        Click(Find<QRadioButton>(&d, "optValueType[1]"));
        EXPECT_EQ(Find<QLabel>(&d, "lblIdo1")->text(), "北緯35.5度");
        // A cancelled entry changes nothing; a confirmed one sets the point.
        runner.Then([](QDialog& e) { Click(Find<QPushButton>(&e, "cmdCancel")); });
        // The click returns after the entry dialog has closed, so the lambda for that dialog has
        // to be queued before it and the label can be read right after it.
        Click(Find<QPushButton>(&d, "cmdSet2"));
        EXPECT_EQ(Find<QLabel>(&d, "lblIdo2")->text(), "北緯35.5度");
        runner.Then([](QDialog& e) {
            EXPECT_EQ(e.objectName(), "frmIdoKedoInput60");  // the decimal form chosen
            Box(e, "txtIdo10")->setText("34");
            OK(e);
        });
        Click(Find<QPushButton>(&d, "cmdSet2"));
        EXPECT_EQ(Find<QLabel>(&d, "lblIdo2")->text(), "北緯34度");
        EXPECT_EQ(d.focusWidget(), Find<QPushButton>(&d, "cmdOk"));
        OK(d);
    });
    float lat1 = 35.5f, lon1 = 139, lat2 = 35.5f, lon2 = 139;
    Geodetic_Datum datum = Datum_JGD2000;
    // False before the two captions goes with the disabled datum frame checked above; the datum
    // then comes back as it went in.
    ASSERT_TRUE(Input_IdoKedo_Points(lat1, lon1, lat2, lon2, datum, false, "画像の左上", "画像の右下"));
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{"２つの緯度経度が同じになっています。"}));
    EXPECT_FLOAT_EQ(lat2, 34);
    EXPECT_FLOAT_EQ(lat1, 35.5f);
    EXPECT_EQ(datum, Datum_JGD2000);

    // The value form is kept; Cancel leaves everything.
    runner.Then([](QDialog& d) {
        EXPECT_TRUE(Find<QRadioButton>(&d, "optValueType[1]")->isChecked());
        EXPECT_EQ(Find<QLabel>(&d, "lblIdo2")->text(), "北緯34度");
        // Changed on purpose before closing: the datum must still be JGD2000 afterwards, which
        // shows that the button alone does not reach the caller.
        Click(Find<QRadioButton>(&d, "optSokutikei[0]"));
        d.close();
    });
    EXPECT_FALSE(Input_IdoKedo_Points(lat1, lon1, lat2, lon2, datum, true, "地点A", "地点B"));
    EXPECT_EQ(datum, Datum_JGD2000);
    EXPECT_FLOAT_EQ(lat2, 34);
}

}  // namespace
