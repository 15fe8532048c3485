/*
 * Gives the pickers' shared name lists their single definition, initially empty.
 */
#include "styles/edit_records.h"

std::vector<std::string> Font_Name_List;
std::vector<std::string> Mark_Shape_Names;
