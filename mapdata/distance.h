// Distances: great-circle kilometres on the sphere of radius 6370 km, plane
// distances in map units, point to segment, and kilometres as degrees.
//
// On a latitude/longitude map distances are great-circle kilometres; on any
// other map they are plane map units divided by the map's `Scale_Value`.  The
// plane routines here return raw map units and leave that division to their
// callers.  pi is taken as 3.141592 for degrees to radians.
#pragma once

#include "common/geometry.h"

struct Map_Info;

// Great-circle distance in km between two latitude/longitude points
// (degrees); 0 when both are equal.  Antipodal points give half the
// circumference, not a division by zero.
double Get_Sphere_Distance(double latitude1, double longitude1, double latitude2, double longitude2);

double Get_Distance(double X1, double Y1, double X2, double Y2);
double Get_Distance_Point(const Point_Data& p1, const Point_Data& p2);

// Great-circle km between two map points of a latitude/longitude map.
double Get_Distance_IdoKedo(float X1, float Y1, float X2, float Y2, const Map_Info& map);

// A distance in km as degrees of latitude and of longitude at a latitude.
void Km_to_Degree(float km, float latitude, float& degrees_latitude, float& degrees_longitude);
