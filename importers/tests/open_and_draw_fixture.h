// An imported map in use: a tagged text file opened the main window's way
// (its MAP line naming a map file of the user folder's Map folder) and its
// first item drawn as a choropleth, with the colour found at each object's
// representative point.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "common/program_settings.h"
#include "draw/draw_map.h"
#include "draw/view_transform.h"
#include "mainwindow/data_session.h"
#include "mainwindow/program_places.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/screen_set.h"

struct Opened_And_Drawn {
    Attribute_Data Attr;
    Map_Data Map;
    ObjectName_Index_Info Index;
    Picture_Store Pictures;
    Main_Data Data{Attr, Map, Index, Pictures};
    std::vector<std::string> Warnings;
    // The colour at each object's representative point.
    std::vector<QRgb> Colour;
    QImage Image;

    // Opens `csv` with `folder`/user as the user folder, paints item 0 of
    // layer 0 in its classes and saves the picture to `png`.
    void Open_And_Draw(const std::filesystem::path& folder, const std::filesystem::path& csv, const std::string& png) {
        Program_Settings s;
        Program_Places places;
        places.Config_Folder = folder / "config";
        places.Data_Folder = ZV_SOURCE_DIR "/data";
        places.Samples_Folder = ZV_SOURCE_DIR "/samples";
        places.User_Folder = folder / "user";
        Init_Program_Settings(s, places);
        Data_Load_Questions q;
        q.Warning = [&](const std::string& t) { Warnings.push_back(t); };
        q.Show_Message = [&](const std::string& title, const std::string& t) { Warnings.push_back(title + t); };
        Data_Loader loader(Data, s, places, q);
        Data_Load_Source src;
        src.File_Name = csv;
        ASSERT_TRUE(Open_Data(Data, src, loader, s)) << (Warnings.empty() ? "" : Warnings[0]);
        ASSERT_GT(Attr.Layers.size(), 0u);
        Attr.Data_Info.Current_Layer = 0;
        Attr.Layers[0].Current_Item = 0;
        Get_Item_Ref(Attr, 0, 0).Mapping_Mode = 0;
        Output_Window_Metrics m;
        m.Screen_Width = 1280 * 15.f;
        m.Screen_Height = 800 * 15.f;
        Draw_Context ctx;
        const Screen_Set_Result screen = Init_Screen_Set(Data, ctx, false, m, 15, 15);
        Image = QImage(screen.Canvas_Width, screen.Canvas_Height, QImage::Format_RGB32);
        Image.fill(Qt::white);
        Map_Draw_Data draw{Attr, Map, Data.Output.Map_Accessory};
        draw.LineKind_Table = &Data.LineKind_Table;
        Map_Draw_Record record;
        Map_Accessory_Drawer none;
        ASSERT_TRUE(Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &Image, Image.width(), Image.height()}, draw, record, none).Drawn);
        Image.save(QString::fromStdString(png));
        for (int32_t o = 0; o < Map.Current_Map_Info.Object_Num; ++o) {
            const CenterPoint_Time& c = Map.Object_Data[std::size_t(o)].Center[0];
            const QPoint p(MapX_to_ScrX(ctx, c.X), MapY_to_ScrY(ctx, c.Y));
            ASSERT_TRUE(Image.rect().contains(p));
            Colour.push_back(Image.pixel(p) & 0xffffff);
        }
    }
};
