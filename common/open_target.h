// What the program may hand to the desktop to open: web addresses and
// documents, nothing that could run.  A target from data, settings or the
// web is opened only when it is an http or https address, or an existing
// regular file of a document type (pages, texts, tables, pictures, PDF,
// office and map documents); programs, scripts, desktop entries and
// folders are refused.
#pragma once

#include <cstdint>
#include <string>

struct Open_Target_Check {
    bool Allowed = false;
    bool Web = false;      // an http(s) address
    std::string Location;  // the address, or the file's path on this system
    std::string Message;   // why it is refused (Japanese), empty when allowed
};

// Checks a target: "ファイルが見つかりません。" for a file that does not
// exist, "パスが見つかりません。" when its folder does not exist either,
// "関連付けが指定されていません。" for a type that is not a document, and
// "ファイルを開けません。" for anything else that cannot be opened.
// Windows paths ("\" separators) are read as this system's paths.
Open_Target_Check Check_Open_Target(const std::string& target);

// True for the extensions of the document types that may be opened
// (compared without case, without the ".").
bool Is_Document_Extension(const std::string& extension);

// The anchor of a help topic in the help page: "topic-" and the number.
std::string Help_Topic_Anchor(int32_t topic);
