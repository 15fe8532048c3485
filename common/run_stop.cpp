/*
 * Finds a run's stop through its progress object.
 */
#include "common/run_stop.h"

#include "common/text_file.h"  // ProgressLabel

// The cross-cast needs ProgressLabel's full definition; null stays null.
const Run_Stop* Run_Stop_Of(const ProgressLabel* progress) { return dynamic_cast<const Run_Stop*>(progress); }
