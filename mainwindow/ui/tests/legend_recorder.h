// The program's accessory drawer, keeping the texts and the canvas boxes of
// every legend it lays out, for the window tests that check a drawing's
// legends.
#pragma once

#include <string>
#include <vector>

#include "accessories/legend_layout.h"
#include "accessories/standard_drawer.h"

struct Legend_Recorder : Standard_Accessory_Drawer {
    std::vector<std::vector<std::string>> Legends;
    std::vector<Legend_Box> Boxes;  // of the legends that have a layout
    void Draw_Legend(Map_Draw_Pass& pass, int32_t entry) override {
        Legend_Env env(pass, Measure());
        std::vector<std::string> texts;
        if (const auto layout = Layout_Legend(env, entry)) {
            for (const Text_Shape* t : layout->Shapes.Texts()) texts.push_back(t->Text);
            Boxes.push_back(Get_Legend_Box(env, *layout));
        }
        Legends.push_back(texts);
        Standard_Accessory_Drawer::Draw_Legend(pass, entry);
    }
};
