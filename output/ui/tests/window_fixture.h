// The output window over the output tests' map.
#pragma once

#include "output/tests/output_fixture.h"
#include "output/ui/print_window.h"

namespace output_test {

inline Print_Window_Source Window_Source(Output_Data& data) {
    Print_Window_Source s;
    s.Attr = &data.ad;
    s.Map = &data.em.map;
    s.Style = &data.style;
    s.Figures = &data.figures;
    s.Legend_Positions = &data.positions;
    s.Drawer = &data.drawer;
    s.Context = &data.ctx;
    return s;
}

}  // namespace output_test
