// The digitiser on a 10,000 x 10,000 black-and-white scan of random strokes
// three to five pixels wide: thinning beside scikit-image's skeletonize run
// in this process through the embedded Python interpreter ("ratio" =
// skeletonize's time / our thinning's), the whole trace (thinning, tracing
// and clean-up) in seconds, and the raster's bytes per pixel and the peak
// memory of the run (the whole trace runs first, before the interpreter
// loads).
#include <Python.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "common/bench/bench_ratio.h"
#include "geominput/digitiser.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

namespace {

constexpr int32_t Side = 10000;

// Strokes: straight runs in random directions, a disc of the stroke's
// radius drawn along each.
Scan_Raster Random_Scan() {
    Scan_Raster r(Side, Side);
    std::mt19937 rng(101);
    std::uniform_real_distribution<double> pos(50, Side - 50), angle(0, 6.2831853), len(200, 2500);
    std::uniform_int_distribution<int> radius(1, 2);
    for (int s = 0; s < 1500; ++s) {
        const double x0 = pos(rng), y0 = pos(rng), a = angle(rng), l = len(rng);
        const int rad = radius(rng);
        for (double t = 0; t < l; t += 1) {
            const int cx = int(x0 + t * std::cos(a)), cy = int(y0 + t * std::sin(a));
            for (int dy = -rad; dy <= rad; ++dy)
                for (int dx = -rad; dx <= rad; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    if (x > 0 && y > 0 && x < Side - 1 && y < Side - 1) r.Set_Black(x, y);
                }
        }
    }
    return r;
}

double Peak_MiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_Digitiser_Whole_Trace(benchmark::State& state) {
    for (auto _ : state) {
        Scan_Raster r = Random_Scan();
        const double before = Peak_MiB();
        Map_Data map;
        Clear_MapData(map);
        const auto t0 = std::chrono::steady_clock::now();
        Convert_Scan_Image(r, map, Program_Style_Presets, Digitiser_Options{});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["trace_s"] = seconds;
        state.counters["raster_bytes_per_pixel"] = double(r.Bytes()) / (double(Side) * Side);
        state.counters["peak_MiB"] = Peak_MiB();
        state.counters["peak_MiB_before_trace"] = before;
        state.counters["lines"] = map.Current_Map_Info.Line_Num;
    }
}
BENCHMARK(BM_Digitiser_Whole_Trace)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Digitiser_Thinning_vs_Skeletonize(benchmark::State& state) {
    const Scan_Raster scan = Random_Scan();
    Py_Initialize();
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* globals = PyModule_GetDict(main);
    PyObject* view = PyMemoryView_FromMemory(reinterpret_cast<char*>(const_cast<uint8_t*>(scan.state_.data())),
                                             Py_ssize_t(scan.state_.size()), PyBUF_READ);
    PyDict_SetItemString(globals, "raw", view);
    const std::string setup = "import numpy as np\nfrom skimage.morphology import skeletonize\n"
                              "a = np.frombuffer(raw, dtype=np.uint8).reshape(" +
                              std::to_string(Side) + ", " + std::to_string(Side) + ").T.astype(bool)\n";
    Py_XDECREF(PyRun_String(setup.c_str(), Py_file_input, globals, globals));
    if (PyErr_Occurred()) {
        PyErr_Print();
        state.SkipWithError("scikit-image cannot be loaded");
        return;
    }
    PyObject* call = Py_CompileString("s = skeletonize(a)\n", "bench", Py_file_input);
    for (auto _ : state) {
        zv_bench::Set_Ratio(
            state,
            [&] {
                Scan_Raster r = scan;
                Prepare_Mask(r);
                return Thin_Image(r);
            },
            [&] { Py_DECREF(PyEval_EvalCode(call, globals, globals)); }, "ratio", 1);
    }
    Py_DECREF(call);
    Py_DECREF(view);
    Py_Finalize();
}
BENCHMARK(BM_Digitiser_Thinning_vs_Skeletonize)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
