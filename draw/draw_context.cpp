#include "draw/draw_context.h"

Draw_Context Current_Draw_Context;
