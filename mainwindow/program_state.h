// The program-wide state: every record the running program keeps once for
// the whole run, in one list.
//
// Library calls do not read these records.  They take what they need as
// arguments or in the context record they are given (Main_Data,
// Attribute_Env::Styles, DataFile_Read_Env::Presets, Draw_Context::Styles,
// Background_Sources::Tile_Services, ...), and the program hands these
// instances in.  Where an argument has a default, the default is the
// instance below, named at the call, so a test or a second drawing can pass
// another record and get its own result.
//
// Each instance is defined beside its type, in the library of that type, so
// that every library's tests can use it without the program; this header
// includes their declarations and is the one place that lists them.
#pragma once

#include "attrdata/attribute_data.h"  // Current_Attribute_Data
#include "common/message_list.h"      // Message_List_Header, Message_List_Data
#include "common/program_settings.h"
#include "common/twips.h"                     // Twips_Per_Pixel_X, Twips_Per_Pixel_Y
#include "draw/draw_context.h"                // Current_Draw_Context
#include "mainwindow/startup_tables.h"        // Mark_Shape_File
#include "mapdata/map_data.h"                 // Current_Map
#include "mapdata/map_load.h"                 // Current_ObjectName_Index
#include "pictures/picture_library.h"  // Current_Picture_Library
#include "styles/style_presets.h"             // Program_Style_Presets
#include "viewrecords/tile_service.h"         // Program_Tile_Services

// ---- the loaded data --------------------------------------------------------
//
// Current_Attribute_Data, Current_Map, Current_ObjectName_Index and the
// pictures of Current_Draw_Context (Draw_Pictures): the data set loaded, its
// map, the map's object-name index and the data set's picture bitmaps.
//   Written by: the data flows of mainwindow/data_session (opening, the blank
//     map, discarding, saving) on Program_Data(), the one Main_Data over
//     them, which the main window (mainwindow/ui/main_window.cpp) hands to
//     its panels and commands.
//   Read by: the main window and its panels through Program_Data(); the
//     picture library (Current_Picture_Library) is built over them.

// ---- the settings and the start-up tables ----------------------------------

// The options, folders, recent files and character groups.
//   Written by: Start_Program (the settings file over the start-up values);
//     the main window (folders and recent files as files are opened and
//     saved), the options dialog and the blank-map window.
//   Read by: End_Program (writes the settings file); the main window and
//     the mode panel, which pass the values into the library calls.
extern Program_Settings Current_Program_Settings;

// The built-in mark shapes read from MarkShape.csv.
//   Written by: Start_Program.
//   Read by: Start_Program (into Current_Draw_Context's shape table) and the
//     main window (the mark pickers' shape names).
extern Mark_Shape_File Program_Mark_Shapes;

// Program_Style_Presets (styles/style_presets.h): the default style records
// and line presets with the base font of the options.
//   Written by: Start_Program through Init_Style_Defaults.
//   Read by: the start-up, which gives it to Program_Data() (Main_Data::Styles)
//     and Current_Draw_Context (Draw_Context::Styles); the main window passes
//     those on (Attribute_Env::Styles, Map_Editor_Env::Styles, the import
//     windows' Map_Import_Env::Styles), and the windows below take them from
//     their caller or their drawing context.  The pickers and a few top-level
//     windows read it themselves.  No computing code reads it: a drawing
//     context, Main_Data and Figure_Editor_Env cannot be made without presets.

// Program_Tile_Services (viewrecords/tile_service.h): the background tile
// services of tile_services.ini.
//   Written by: Start_Program.
//   Read by: the default of Standard_Accessory_Drawer's services and of
//     Background_Sources::Tile_Services.

// ---- drawing -----------------------------------------------------------------

// Current_Draw_Context (draw/draw_context.h): the output window's drawing
// context: view, options, mark shapes and the data set's pictures.
//   Written by: Start_Program (options, mark shapes, 3-D start values), the
//     options dialog (Apply_Options_To_Draw_Context), the data flows
//     (pictures) and the output window (its view).
//   Read by: the output window's drawings and the pickers' previews, which
//     draw with it or with a copy of it.

// Current_Picture_Library (pictures/picture_library.h): the data
// set's picture list over Current_Attribute_Data, Current_Map and the
// drawing context's pictures.
//   Written and read by: the picture dialogs.

// ---- windows -----------------------------------------------------------------

// Message_List_Header, Message_List_Data (common/message_list.h): the table
// the list window shows.
//   Written by: the mode panel (frequency table, value list) and the point
//     and line import dialog.
//   Read by: the list window (common/ui/message_window).

// Font_Name_List, Mark_Shape_Names (styles/edit_records.h): the style
// pickers' lists (each picker edits its own working copy).
//   Written by: the main window at start (Mark_Shape_Names) and the font
//     picker.
//   Read by: the pickers.

// Twips_Per_Pixel_X, Twips_Per_Pixel_Y (common/twips.h): the screen's twips
// per pixel.
//   Written by: the window placement at start (common/ui/placement).
//   Read by: the windows' placement, message boxes, wheel handling and the
//     output window's sizes.
