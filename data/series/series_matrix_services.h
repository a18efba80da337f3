// The data layer's answers to the matrix objects' questions about series.
#pragma once

// Registers MatrixObjectServices (matrix/objects/matrix_services.h) with
// the series answers; called by StartData.
void RegisterSeriesMatrixServices();
