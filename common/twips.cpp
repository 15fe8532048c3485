/*
 * Defines the factors TwipsX and TwipsY divide by: 300 twips are 20 pixels at 15.
 */
#include "common/twips.h"

float Twips_Per_Pixel_X = 15;
float Twips_Per_Pixel_Y = 15;
