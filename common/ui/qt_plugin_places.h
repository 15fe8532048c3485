// Where Qt looks for its plug-ins in the programs: in Qt's own plug-in
// folder (QLibraryInfo::PluginsPath, the system's) and nowhere else.
//
// Qt would also scan the program's own folder (its imageformats/,
// platforms/ and the rest) and the folders of the environment variables
// QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH, and would read a qt.conf
// beside the program naming other folders; a plug-in found there runs
// inside the program, whoever put it there (a program folder that others
// may write, a variable inherited by an administrator's session).  The
// programs have no Qt plug-ins of their own (their modules are loaded by
// common/program_module.h), so none of those folders is searched: the
// programs build in a qt.conf of their own (with no paths, so Qt keeps its
// own and reads no qt.conf beside the program), and this sets the list.
#pragma once

// Called first in main(), before the application object is made (which
// loads the platform plug-in).  The list of plug-in folders is then Qt's
// own folder alone, and stays so once the application object is made;
// QT_PLUGIN_PATH is ignored, QT_QPA_PLATFORM_PLUGIN_PATH too while the
// application object is made (both are left in the environment as they
// were, for the programs the program starts).
void Keep_Qt_To_Its_Own_Plugins();
