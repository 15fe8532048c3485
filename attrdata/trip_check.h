// The check of movement data: every stay of a movement data layer is linked
// to its subject in the movement-subject definition layer, and the stays are
// put in order by subject and time.
#pragma once

#include <string>

#include "attrdata/attribute_data.h"

// Appends one line (ending in CR LF) per problem to `problems` and returns
// true when there was none.  A movement data layer with a problem is left
// unsorted and the layers after it are not looked at.
bool Check_Trip_Data(Attribute_Data& ad, std::string& problems);
