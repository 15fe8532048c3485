// The two Japanese datums and the plane rectangular coordinate system.
//
// Positions move between the Tokyo datum (Bessel ellipsoid) and JGD2000
// (GRS80 ellipsoid) by a three-parameter shift of earth-centred coordinates,
// and plane rectangular coordinates of the 19 zones turn into latitude and
// longitude and back by the Gauss-Krueger series.  All arithmetic is in double;
// latitudes and longitudes are decimal degrees at the interfaces.
//
// Plane rectangular coordinates use the zone system's own naming: x is the
// northing and y the easting, both in metres from the zone origin.
#pragma once

#include <cstdint>
#include <string>

// The outcome of a coordinate conversion.  Anything but OK means the outputs
// must not be used as latitude/longitude; a whole-map operation stops and
// shows `Coord_Status_Message` once.
enum class Coord_Status {
    OK,
    Bad_Ellipsoid,   // ellipsoid code other than 1 (Bessel) or 2 (GRS80)
    Bad_Zone,        // zone outside 0..19 (outside 1..19 on a map)
    No_Datum,        // the map's datum is unset, so no ellipsoid can be chosen
    Bad_Value,       // input or result not finite (overflow)
    No_Convergence,  // the foot-point latitude did not converge
    Polar_Axis,      // the point lies on the earth's axis: no longitude
    Not_LatLong,     // the map is not a latitude/longitude map
};

// The Japanese message for a status (empty for OK).
std::string Coord_Status_Message(Coord_Status status);

struct Ellipsoid_Info {
    double A;               // semi-major axis in metres
    double Inv_Flattening;  // F
    double Flattening;      // 1/F
    double E2;              // squared eccentricity (2F - 1)/F^2
    const char* Name;
};

// Entry 0 Bessel (code 1), entry 1 GRS80 (code 2).
extern const Ellipsoid_Info Ellipsoid_Table[2];

struct Zone_Origin_Info {
    double Latitude;   // degrees
    double Longitude;  // degrees
};

// Origins of zones 1..19; entry 0 holds (0, 0) and serves zone 0.
extern const Zone_Origin_Info Zone_Origin[20];
// The zone numbers as the names of the zones' coordinate systems write
// them, "I" .. "XIX"; entry 0 empty.
inline constexpr const char* Zone_Numeral[20] = {"",  "I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX",
                                                 "X", "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX"};

// The tables above are constants; kept for callers that initialise them.
inline void Init_Datum_Tables() {}

// Tokyo datum to JGD2000.  Input that is not finite or a latitude beyond
// +-90 gives Bad_Value.  On failure the outputs are left unchanged.
Coord_Status Tokyo_to_JGD(double latitude, double longitude, double& out_latitude, double& out_longitude);

// JGD2000 to Tokyo datum (two passes, the second corrected for the height the
// first one gives).  Input is checked as for Tokyo_to_JGD.  On failure the
// outputs are left unchanged.
Coord_Status JGD_to_Tokyo(double latitude, double longitude, double& out_latitude, double& out_longitude);

// Plane rectangular coordinates of a zone to latitude/longitude on the
// ellipsoid (1 Bessel, 2 GRS80).  x is the northing, y the easting.
// On any status but OK (refused codes, input or result not finite, a point
// beyond a pole, a foot-point latitude that does not converge in 101
// passes) the outputs are left unchanged.
Coord_Status Heimen_to_IdoKedo(int16_t ellipsoid, int16_t zone, double x, double y, double& out_latitude,
                               double& out_longitude);

// Latitude/longitude on the ellipsoid (1 Bessel, 2 GRS80) to plane
// rectangular coordinates of a zone by the Gauss-Krueger series: x the
// northing, y the easting.  Input that is not finite or a latitude beyond
// +-90 gives Bad_Value; on any status but OK the outputs are left unchanged.
Coord_Status IdoKedo_to_Heimen(int16_t ellipsoid, int16_t zone, double latitude, double longitude, double& out_x,
                               double& out_y);

// ---- steps of the conversions (radians and metres) --------------------------

void IdoKedo_to_Geocentric(double phi, double lambda, double h, double& X, double& Y, double& Z,
                           const Ellipsoid_Info& e);
// One closed-form pass.  A point on the polar axis sets no output and
// returns Polar_Axis.
Coord_Status Geocentric_to_IdoKedo(double X, double Y, double Z, double& phi, double& lambda, double& h,
                                   const Ellipsoid_Info& e);
void Shift_Tokyo_to_JGD(double X, double Y, double Z, double& oX, double& oY, double& oZ);
void Shift_JGD_to_Tokyo(double X, double Y, double Z, double& oX, double& oY, double& oZ);
