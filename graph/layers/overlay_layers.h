// The overlay layers of XY graphs: a fitted curve and a confidence ellipse, drawn in data coordinates over the first layer.
#pragma once

#include <vector>

#include "graph/graph_layer.h"

// A fitted curve y = g(p(f(x))): p the polynomial of the coefficients,
// f the x transform and g the inverse of the y transform (kinds 1 log,
// 2 reciprocal, 3 power of the parameter, 4 Box-Cox with the parameter;
// others none). Drawn across the plot when the flag is 0, within the
// value insets when it is set.
class XYLineLayer : public GraphLayer {
public:
    XYLineLayer(Graph* graph, std::vector<double> coefficients, int xKind, double xParameter, int yKind,
                double yParameter);
    // NA where a transform is undefined; the error a transform raised is cleared.
    double Evaluate(double x) const;
    void Draw() override;
    void AssignAxes() override;
    void CopyKindFrom(const GraphLayer& other) override;
    std::unique_ptr<GraphLayer> MakeBlank(Graph* newGraph) const override;
    // Record 83: the x and y transform parameters (doubles), the x and y
    // transform kinds and the flag (a byte each), then the coefficients
    // after their 16-bit count.
    void StoreKindFields() override;
    void LoadKindFields() override;

    std::vector<double> coefficients;
    int xKind = 0, yKind = 0;
    double xParameter = 0, yParameter = 0;
    int flag = 0;
};

// A straight line through (x0, y0) at `angle` radians, reduced into
// [0, pi), from one side of the plot to the other.
class XYAngleLineLayer : public GraphLayer {
public:
    XYAngleLineLayer(Graph* graph, double x0, double y0, double angle);
    void Draw() override;
    void AssignAxes() override;
    void CopyKindFrom(const GraphLayer& other) override;
    std::unique_ptr<GraphLayer> MakeBlank(Graph* newGraph) const override;
    // Record 84: x0, y0 and the angle (doubles), then the setting byte.
    void StoreKindFields() override;
    void LoadKindFields() override;

    double x0 = 0, y0 = 0;
    double angle = 0;
    // A setting the line is made with as 0; kept as a stored file gave it.
    int setting = 0;
};

// The confidence ellipse of a bivariate estimate (cx, cy) with covariance
// [varX cov; cov varY] at probability `level`: radius sqrt(2 F(level; 2, df))
// for 0 < df < 100000, sqrt(chi-square(level; 2)) otherwise. The axes of
// the graph widen to include the whole ellipse.
class XYEllipseLayer : public GraphLayer {
public:
    XYEllipseLayer(Graph* graph, double cx, double cy, double varX, double covXY, double varY, double level, double df,
                   int style);
    // The point at angle t of the parametrisation.
    void PointAt(double t, double* x, double* y) const;
    void Draw() override;
    void AssignAxes() override;
    void UpdateAxisRange(int axis, double* low, double* high, int* allInteger) const override;
    void CopyKindFrom(const GraphLayer& other) override;
    std::unique_ptr<GraphLayer> MakeBlank(Graph* newGraph) const override;
    // Record 82: the centre, the two radii and the angle (doubles), then
    // the style byte; the rotation follows from the angle when drawn.
    void StoreKindFields() override;
    void LoadKindFields() override;

    double centreX = 0, centreY = 0;
    double radius1 = 0, radius2 = 0;
    double angle = 0;
    int style = 1;
};
