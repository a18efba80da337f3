// Drawing a polyline of 10^6 points, solid and dashed, through the graph device onto 96-dpi and 300-dpi images and writing the PNG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "graph/device/graph_line.h"

namespace {

constexpr int kPoints = 1000000;

// A random walk, the same shape as the peers' (graph_device_peers.sh): x
// runs evenly across the picture, y is the walk scaled to its height.
std::vector<Point> Walk(int width, int height) {
    std::mt19937_64 generator(20261216);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> y(kPoints);
    double level = 0, low = 0, high = 0;
    for (int i = 0; i < kPoints; ++i) {
        level += normal(generator);
        y[static_cast<size_t>(i)] = level;
        low = std::min(low, level);
        high = std::max(high, level);
    }
    std::vector<Point> points(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points[static_cast<size_t>(i)] = Point{DeviceCoord(10 + (width - 20) * double(i) / (kPoints - 1)),
                                               DeviceCoord(10 + (height - 20) * (high - y[static_cast<size_t>(i)]) / (high - low))};
    return points;
}

// Arguments: dpi, pattern code (0 solid, 2 dashed). A 6 x 4 inch picture.
void BM_Polyline(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0)), pattern = static_cast<int>(state.range(1));
    const int width = 6 * dpi, height = 4 * dpi;
    const std::vector<Point> points = Walk(width, height);
    const std::string path = "/tmp/ostrel_graph_device_bench_" + std::to_string(dpi) + "_" + std::to_string(pattern) + ".png";
    for (auto _ : state) {
        GraphDevice device;
        device.AttachOwned(platform::DeviceContext::CreateImage(width, height, dpi));
        {
            GraphLine line;
            line.ConstructOnDevice(&device, 0x000000, 0.75, pattern, 0x80, 2, 0);
            line.MoveTo(points[0].x, points[0].y);
            for (int i = 1; i < kPoints; ++i) line.LineTo(points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y);
        }
        benchmark::DoNotOptimize(device.GetDC()->WritePng(path));
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Polyline)->Args({96, 0})->Args({96, 2})->Args({300, 0})->Args({300, 2})->Unit(benchmark::kMillisecond);

}  // namespace
