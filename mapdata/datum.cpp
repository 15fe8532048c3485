#include "mapdata/datum.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Degrees to radians and back, by these two constants (not values derived
// from pi) so that results match stored data converted the same way.
constexpr double Deg_to_Rad = 0.0174532925199433;
constexpr double Rad_to_Deg = 57.2957795130823;
constexpr double Pi_Datum = 3.14159265358979;

constexpr Ellipsoid_Info Make_Ellipsoid(double a, double f, const char* name) {
    return Ellipsoid_Info{a, f, 1 / f, (2 * f - 1) / (f * f), name};
}

// Shift of geocentric coordinates from the Tokyo datum to JGD2000, in
// centimetres (multiplied by 0.01 when used).
constexpr double Shift_X_cm = -14641.4;
constexpr double Shift_Y_cm = 50733.7;
constexpr double Shift_Z_cm = 68050.7;

// Plane rectangular conversion.
constexpr double M0 = 0.9999;             // scale factor on the central meridian
constexpr double Converge_Limit = 1e-14;  // radians
constexpr int Max_Iterations = 100;       // passes after the first

// The meridian arc of an ellipsoid, S(phi) = a(1 - e2) (A phi - B/2 sin 2phi
// + C/4 sin 4phi - ... + I/16 sin 16phi), with the series coefficients of
// e2 up to its eighth power.
//
// The eight sines come from the one angle 2phi: sin(2k phi) is sin 2phi
// times the Chebyshev polynomial U(k-1) of cos 2phi (U0 = 1, U1 = 2c,
// U(k+1) = 2c Uk - U(k-1)), so the sum of the sine terms is sin 2phi times
// one polynomial of degree 7 in cos 2phi, whose coefficients are made once.
struct Meridian_Arc {
    double a1e2 = 0;   // a(1 - e2)
    double A = 0;      // the coefficient of phi
    double P[8] = {};  // the sine terms as a polynomial in cos 2phi, constant term first

    explicit Meridian_Arc(const Ellipsoid_Info& el) {
        const double e2 = el.E2;
        const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2, e10 = e8 * e2, e12 = e10 * e2, e14 = e12 * e2,
                     e16 = e14 * e2;
        a1e2 = el.A * (1 - e2);
        A = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 + 11025.0 / 16384.0 * e8 +
            43659.0 / 65536.0 * e10 + 693693.0 / 1048576.0 * e12 + 19324305.0 / 29360128.0 * e14 +
            4927697775.0 / 7516192768.0 * e16;
        const double B = 3.0 / 4.0 * e2 + 15.0 / 16.0 * e4 + 525.0 / 512.0 * e6 + 2205.0 / 2048.0 * e8 +
                         72765.0 / 65536.0 * e10 + 297297.0 / 262144.0 * e12 + 135270135.0 / 117440512.0 * e14 +
                         547521975.0 / 469762048.0 * e16;
        const double C = 15.0 / 64.0 * e4 + 105.0 / 256.0 * e6 + 2205.0 / 4096.0 * e8 + 10395.0 / 16384.0 * e10 +
                         1486485.0 / 2097152.0 * e12 + 45090045.0 / 58720256.0 * e14 + 766530765.0 / 939524096.0 * e16;
        const double D = 35.0 / 512.0 * e6 + 315.0 / 2048.0 * e8 + 31185.0 / 131072.0 * e10 +
                         165165.0 / 524288.0 * e12 + 45090045.0 / 117440512.0 * e14 + 209053845.0 / 469762048.0 * e16;
        const double E = 315.0 / 16384.0 * e8 + 3465.0 / 65536.0 * e10 + 99099.0 / 1048576.0 * e12 +
                         4099095.0 / 29360128.0 * e14 + 348423075.0 / 1879048192.0 * e16;
        const double F = 693.0 / 131072.0 * e10 + 9009.0 / 524288.0 * e12 + 4099095.0 / 117440512.0 * e14 +
                         26801775.0 / 469762048.0 * e16;
        const double G = 3003.0 / 2097152.0 * e12 + 315315.0 / 58720256.0 * e14 + 11486475.0 / 939524096.0 * e16;
        const double H = 45045.0 / 117440512.0 * e14 + 765765.0 / 469762048.0 * e16;
        const double I = 765765.0 / 7516192768.0 * e16;
        // The coefficient of sin(2k phi), k = 1..8, signs and divisors included.
        const double K[8] = {-B / 2, C / 4, -D / 6, E / 8, -F / 10, G / 12, -H / 14, I / 16};
        double u_prev[8] = {}, u[8] = {1};  // U(-1) = 0 and U0 = 1, by powers of c
        for (int k = 0; k < 8; ++k) {
            for (int j = 0; j < 8; ++j) P[j] += K[k] * u[j];
            double next[8];
            for (int j = 0; j < 8; ++j) next[j] = (j > 0 ? 2 * u[j - 1] : 0) - u_prev[j];
            std::copy(u, u + 8, u_prev);
            std::copy(next, next + 8, u);
        }
    }

    // S(phi) from sin phi and cos phi; the polynomial is evaluated in pairs
    // of terms (Estrin's scheme), which keeps the chain of dependent
    // operations short.
    double At(double phi, double sin_phi, double cos_phi) const {
        const double s2 = 2 * sin_phi * cos_phi;
        const double c = 1 - 2 * sin_phi * sin_phi;
        const double c2 = c * c, c4 = c2 * c2;
        const double q = (P[0] + P[1] * c) + c2 * (P[2] + P[3] * c) + c4 * ((P[4] + P[5] * c) + c2 * (P[6] + P[7] * c));
        return a1e2 * (A * phi + q * s2);
    }
};

// What the plane conversion needs of one ellipsoid and zone: the meridian
// arc, the ellipsoid's derived constants and the arc length at the zone
// origin.
struct Plane_Zone {
    Meridian_Arc arc;
    double a, e2;
    double ed2;  // e'2 = e2 / (1 - e2)
    double c;    // a / sqrt(1 - e2)
    double phi0, lam0;
    double sin0, cos0, S0;  // sine, cosine and arc length of the origin latitude
    Plane_Zone(const Ellipsoid_Info& el, const Zone_Origin_Info& origin)
        : arc(el),
          a(el.A),
          e2(el.E2),
          ed2(el.E2 / (1 - el.E2)),
          c(el.A / std::sqrt(1 - el.E2)),
          phi0(origin.Latitude * Deg_to_Rad),
          lam0(origin.Longitude * Deg_to_Rad) {
        sincos(phi0, &sin0, &cos0);
        S0 = arc.At(phi0, sin0, cos0);
    }
};

// The zones of both ellipsoids, computed on first use: entry
// (ellipsoid code - 1) * 20 + zone.
const Plane_Zone& Get_Plane_Zone(int16_t ellipsoid, int16_t zone);

// Geographic on one ellipsoid -> shifted -> geographic on the other.
Coord_Status Shift_Pass(double phi, double lambda, double h, const Ellipsoid_Info& from, const Ellipsoid_Info& to,
                        bool to_jgd, double& out_phi, double& out_lambda, double& out_h) {
    double X, Y, Z, sX, sY, sZ;
    IdoKedo_to_Geocentric(phi, lambda, h, X, Y, Z, from);
    if (to_jgd)
        Shift_Tokyo_to_JGD(X, Y, Z, sX, sY, sZ);
    else
        Shift_JGD_to_Tokyo(X, Y, Z, sX, sY, sZ);
    return Geocentric_to_IdoKedo(sX, sY, sZ, out_phi, out_lambda, out_h, to);
}

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// A latitude/longitude a datum shift can take: finite, latitude within +-90.
bool Usable_LatLong(double latitude, double longitude) {
    return Finite(latitude, longitude) && std::fabs(latitude) <= 90;
}

}  // namespace

const Ellipsoid_Info Ellipsoid_Table[2] = {
    Make_Ellipsoid(6377397.155, 299.152813, "Bessel"),
    Make_Ellipsoid(6378137, 298.257222101, "GRS-80"),
};

const Zone_Origin_Info Zone_Origin[20] = {
    {0, 0},
    {33, 129 + 30.0 / 60},
    {33, 131},
    {36, 132 + 10.0 / 60},
    {33, 133 + 30.0 / 60},
    {36, 134 + 20.0 / 60},
    {36, 136},
    {36, 137 + 10.0 / 60},
    {36, 138 + 30.0 / 60},
    {36, 139 + 50.0 / 60},
    {40, 140 + 50.0 / 60},
    {44, 140 + 15.0 / 60},
    {44, 142 + 15.0 / 60},
    {44, 144 + 15.0 / 60},
    {26, 142},
    {26, 127 + 30.0 / 60},
    {26, 124},
    {26, 131},
    {20, 136},
    {26, 154},
};

namespace {

const Plane_Zone& Get_Plane_Zone(int16_t ellipsoid, int16_t zone) {
    static const std::vector<Plane_Zone> zones = [] {
        std::vector<Plane_Zone> z;
        for (const Ellipsoid_Info& e : Ellipsoid_Table)
            for (const Zone_Origin_Info& o : Zone_Origin) z.emplace_back(e, o);
        return z;
    }();
    return zones[size_t(ellipsoid - 1) * std::size(Zone_Origin) + size_t(zone)];
}

}  // namespace

std::string Coord_Status_Message(Coord_Status status) {
    switch (status) {
    case Coord_Status::OK: return "";
    case Coord_Status::Bad_Ellipsoid: return "楕円体の指定が正しくありません。計算は行いません。";
    case Coord_Status::Bad_Zone: return "平面直角座標系の系番号が正しくありません。計算は行いません。";
    case Coord_Status::No_Datum: return "測地系が設定されていないため変換できません。";
    case Coord_Status::Bad_Value: return "入力されたX,Yの値に問題があります。計算は行いません。 in doCalcXy2bl";
    case Coord_Status::No_Convergence: return "異性緯度を求めるのに収束しません。";
    case Coord_Status::Polar_Axis: return "極の上の点は経度が決まらないため変換できません。";
    case Coord_Status::Not_LatLong: return "平面直角は不可";
    }
    return "";
}

void IdoKedo_to_Geocentric(double phi, double lambda, double h, double& X, double& Y, double& Z,
                           const Ellipsoid_Info& e) {
    const double s = std::sin(phi);
    const double N = e.A / std::sqrt(1 - e.E2 * s * s);
    X = (N + h) * std::cos(phi) * std::cos(lambda);
    Y = (N + h) * std::cos(phi) * std::sin(lambda);
    Z = (N * (1 - e.E2) + h) * s;
}

Coord_Status Geocentric_to_IdoKedo(double X, double Y, double Z, double& phi, double& lambda, double& h,
                                   const Ellipsoid_Info& e) {
    const double a = e.A, f = e.Flattening, e2 = e.E2;
    const double p2 = X * X + Y * Y;
    const double p = std::sqrt(p2);
    if (p == 0) return Coord_Status::Polar_Axis;

    // On the Y axis the sign of Y decides between +90 and -90 degrees.
    double lam;
    if (X != 0)
        lam = std::atan(Y / X);
    else
        lam = Y < 0 ? -1.5707963267949 : 1.5707963267949;
    if (X < 0) lam += Pi_Datum;
    if (lam > Pi_Datum) lam -= 6.28318530717959;

    const double r = std::sqrt(Z * Z + p2);
    const double mu = std::atan((Z / p) * ((1 - f) + e2 * a / r));
    const double smu = std::sin(mu), cmu = std::cos(mu);
    const double ph = std::atan(((1 - f) * Z + e2 * a * smu * smu * smu) / ((1 - f) * (p - e2 * a * cmu * cmu * cmu)));
    const double sph = std::sin(ph);
    h = p * std::cos(ph) + Z * sph - a * std::sqrt(1 - e2 * sph * sph);
    phi = ph;
    lambda = lam;
    return Coord_Status::OK;
}

void Shift_Tokyo_to_JGD(double X, double Y, double Z, double& oX, double& oY, double& oZ) {
    oX = X + Shift_X_cm * 0.01;
    oY = Y + Shift_Y_cm * 0.01;
    oZ = Z + Shift_Z_cm * 0.01;
}

void Shift_JGD_to_Tokyo(double X, double Y, double Z, double& oX, double& oY, double& oZ) {
    oX = X + (-Shift_X_cm) * 0.01;
    oY = Y + (-Shift_Y_cm) * 0.01;
    oZ = Z + (-Shift_Z_cm) * 0.01;
}

Coord_Status Tokyo_to_JGD(double latitude, double longitude, double& out_latitude, double& out_longitude) {
    if (!Usable_LatLong(latitude, longitude)) return Coord_Status::Bad_Value;
    double phi, lam, h;
    const Coord_Status st = Shift_Pass(latitude * Deg_to_Rad, longitude * Deg_to_Rad, 0, Ellipsoid_Table[0],
                                       Ellipsoid_Table[1], true, phi, lam, h);
    if (st != Coord_Status::OK) return st;
    out_latitude = phi * Rad_to_Deg;
    out_longitude = lam * Rad_to_Deg;
    return Coord_Status::OK;
}

Coord_Status JGD_to_Tokyo(double latitude, double longitude, double& out_latitude, double& out_longitude) {
    if (!Usable_LatLong(latitude, longitude)) return Coord_Status::Bad_Value;
    const double phi0 = latitude * Deg_to_Rad, lam0 = longitude * Deg_to_Rad;
    double phi, lam, h1, h2;
    Coord_Status st = Shift_Pass(phi0, lam0, 0, Ellipsoid_Table[1], Ellipsoid_Table[0], false, phi, lam, h1);
    if (st != Coord_Status::OK) return st;
    // The shifted point lies h1 above the Bessel ellipsoid; starting again from
    // -h1 puts it on the ellipsoid.
    st = Shift_Pass(phi0, lam0, -h1, Ellipsoid_Table[1], Ellipsoid_Table[0], false, phi, lam, h2);
    if (st != Coord_Status::OK) return st;
    out_latitude = phi * Rad_to_Deg;
    out_longitude = lam * Rad_to_Deg;
    return Coord_Status::OK;
}

namespace {

// The codes of a plane conversion: an ellipsoid of the table, a zone 0-19.
Coord_Status Check_Plane_Codes(int16_t ellipsoid, int16_t zone) {
    if (ellipsoid < 1 || ellipsoid > 2) return Coord_Status::Bad_Ellipsoid;
    if (zone < 0 || zone > 19) return Coord_Status::Bad_Zone;
    return Coord_Status::OK;
}

}  // namespace

Coord_Status Heimen_to_IdoKedo(int16_t ellipsoid, int16_t zone, double x, double y, double& out_latitude,
                               double& out_longitude) {
    if (const Coord_Status st = Check_Plane_Codes(ellipsoid, zone); st != Coord_Status::OK) return st;
    if (!Finite(x, y)) return Coord_Status::Bad_Value;

    const Plane_Zone& zn = Get_Plane_Zone(ellipsoid, zone);
    const double a = zn.a, e2 = zn.e2, ed2 = zn.ed2, c = zn.c;
    const double M = x / M0 + zn.S0;

    // Foot-point latitude: the latitude whose meridian arc is M.  The first
    // pass starts at the origin latitude, whose values the zone keeps.
    double phi1 = zn.phi0, previous;
    double sp = zn.sin0, cp = zn.cos0, S1 = zn.S0;  // of the latitude of the pass
    int i = 0;
    bool converged;
    do {
        ++i;
        previous = phi1;
        if (i > 1) {
            sincos(phi1, &sp, &cp);
            S1 = zn.arc.At(phi1, sp, cp);
        }
        const double W = std::sqrt(1 - e2 * sp * sp);
        phi1 = phi1 + 2 * (S1 - M) * W * W * W / (3 * e2 * (S1 - M) * sp * cp * W - 2 * a * (1 - e2));
        converged = std::fabs(phi1 - previous) < Converge_Limit;
    } while (!converged && std::isfinite(phi1) && i <= Max_Iterations);
    if (!std::isfinite(phi1)) return Coord_Status::Bad_Value;
    if (!converged) return Coord_Status::No_Convergence;

    // The last pass moved the latitude by less than 1e-14: its sine and
    // cosine follow from those of the pass to full precision.
    const double delta = phi1 - previous;
    const double sd = sp + cp * delta;
    cp = cp - sp * delta;
    sp = sd;
    const double inv_cp = 1 / cp;
    const double t = sp * inv_cp, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double n2 = ed2 * cp * cp, n4 = n2 * n2;
    // The series in powers of u = y' / N, N = c / sqrt(1 + n2).
    const double u = y * std::sqrt(1 + n2) / (M0 * c);
    const double u2 = u * u, u3 = u2 * u, u4 = u2 * u2, u5 = u4 * u, u6 = u4 * u2, u7 = u6 * u, u8 = u4 * u4;

    const double phi =
        phi1 + t * (-(1 + n2) * u2 / 2 + (5 + 3 * t2 + 6 * n2 - 6 * t2 * n2 - 3 * n4 - 9 * t2 * n4) * u4 / 24 -
                    (61 + 90 * t2 + 45 * t4 + 107 * n2 - 162 * t2 * n2 - 45 * t4 * n2) * u6 / 720 +
                    (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) * u8 / 40320);
    const double lam =
        zn.lam0 + (u - (1 + 2 * t2 + n2) * u3 / 6 + (5 + 28 * t2 + 24 * t4 + 6 * n2 + 8 * t2 * n2) * u5 / 120 -
                   (61 + 662 * t2 + 1320 * t4 + 720 * t6) * u7 / 5040) *
                      inv_cp;
    // Beyond a pole the series give no latitude at all.
    if (!Finite(phi, lam) || std::fabs(phi * Rad_to_Deg) > 90) return Coord_Status::Bad_Value;

    out_latitude = phi * Rad_to_Deg;
    out_longitude = lam * Rad_to_Deg;
    return Coord_Status::OK;
}

Coord_Status IdoKedo_to_Heimen(int16_t ellipsoid, int16_t zone, double latitude, double longitude, double& out_x,
                               double& out_y) {
    if (const Coord_Status st = Check_Plane_Codes(ellipsoid, zone); st != Coord_Status::OK) return st;
    if (!Usable_LatLong(latitude, longitude)) return Coord_Status::Bad_Value;
    const Plane_Zone& zn = Get_Plane_Zone(ellipsoid, zone);
    const double phi = latitude * Deg_to_Rad;
    double sp, cp;
    sincos(phi, &sp, &cp);
    const double N = zn.a / std::sqrt(1 - zn.e2 * sp * sp);
    const double t = sp / cp, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double n2 = zn.ed2 * cp * cp, n4 = n2 * n2;
    // The series in powers of l = (longitude - origin) cos phi.
    const double l = (longitude * Deg_to_Rad - zn.lam0) * cp;
    const double l2 = l * l, l3 = l2 * l, l4 = l2 * l2, l5 = l4 * l, l6 = l4 * l2, l7 = l6 * l, l8 = l4 * l4;
    const double x =
        zn.arc.At(phi, sp, cp) - zn.S0 +
        N * t *
            (l2 / 2 + (5 - t2 + 9 * n2 + 4 * n4) * l4 / 24 + (61 - 58 * t2 + t4 + 270 * n2 - 330 * t2 * n2) * l6 / 720 +
             (1385 - 3111 * t2 + 543 * t4 - t6) * l8 / 40320);
    const double y = N * (l + (1 - t2 + n2) * l3 / 6 + (5 - 18 * t2 + t4 + 14 * n2 - 58 * t2 * n2) * l5 / 120 +
                          (61 - 479 * t2 + 179 * t4 - t6) * l7 / 5040);
    if (!Finite(x, y)) return Coord_Status::Bad_Value;
    out_x = M0 * x;
    out_y = M0 * y;
    return Coord_Status::OK;
}
