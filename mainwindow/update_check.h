// The program's version and the online check for a newer one, and the web
// pages the help menu opens.  The addresses come from the bundled
// configuration "web_site.ini" (site=, maker=, geocoding=); nothing fetched
// is ever run: a newer version opens the download page in the browser.
#pragma once

#include <string>

#include "mainwindow/program_places.h"

constexpr int Program_Version_Major = 0;
constexpr int Program_Version_Minor = 1;
constexpr int Program_Version_Revision = 0;

// "Version " + major + "." + minor and revision without a separator.
std::string Program_Version_Caption();
// major + minor / 10 + revision / 100.
float Program_Version_Value();

struct Web_Site {
    std::string Site;       // the product's site, without a final "/"
    std::string Maker;      // the maker's home page
    std::string Geocoding;  // the geocoding service the withdrawn tool points to
    std::string Home_Page() const { return Site + "/zorvela/"; }
    std::string Version_File() const { return Site + "/zorvela/version.txt"; }
    std::string Error_Page() const { return Site + "/zorvela/errors.html"; }
    std::string Update_Page() const { return Site + "/zorvela/history.html"; }
    std::string Download_Page() const { return Site + "/zorvela/download/"; }
};

// The addresses of the bundled configuration; an address that is not http
// or https is left empty.
Web_Site Read_Web_Site(const Program_Places& places);

// What the check found: the published value could not be read, is newer,
// or is not newer than the running program's.
enum class Version_Check_Result { Unreadable, Newer, Current };
Version_Check_Result Compare_Versions(float latest, float current);

// "最新バージョンは" + latest + "です。" CR LF "最新バージョンをダウンロードしますか？"
std::string Newer_Version_Question(float latest);
