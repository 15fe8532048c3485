// Failures of the grid control's members.  A member that is given a layer
// number, cell index, band index or range outside the data fails with the
// run-time code 9 (subscript out of range); sizes whose cell counts leave the
// 32-bit range fail with 6 (overflow); a layer that cannot be allocated fails
// with 7 (out of memory).  A member failing with 9 or 6 changes nothing.
//
// The record is defined wholly here (no member outside the class), so that
// the shared library libnwGrid.so, which exports it for a host to catch, and
// a program that also links the grid's logic statically hold no second
// definition of it: the dynamic linker binds every use to one.
#pragma once

#include <cstdint>
#include <exception>

#if defined(_WIN32)
#define NWGRID_API __declspec(dllexport)
#else
#define NWGRID_API __attribute__((visibility("default")))
#endif

constexpr int32_t Grid_Error_Overflow = 6;
constexpr int32_t Grid_Error_Memory = 7;
constexpr int32_t Grid_Error_Subscript = 9;

class NWGRID_API Grid_Error : public std::exception {
public:
    explicit Grid_Error(int32_t code) noexcept : code_(code) {}
    int32_t Code() const noexcept { return code_; }
    const char* what() const noexcept override {
        switch (code_) {
        case Grid_Error_Overflow: return "overflow";
        case Grid_Error_Memory: return "out of memory";
        default: return "subscript out of range";
        }
    }

private:
    int32_t code_;
};
