"""The expected values of model_solve_test.cpp's forward solutions.

Run: /usr/bin/python3 tests/model/forward_solution_reference.py
"""
import numpy as np
from scipy.optimize import fsolve

# The stacked horizon y_t = 0.5 y_{t+1} + 0.2 y_{t-1} + x_t, t = 2..9, y_1 = 10,
# with constant levels (L: y_10 = y_9) or constant growth (G: y_10 = y_9^2 / y_8).
x=np.array([1+0.1*t for t in range(12)])
def res(y,term):
    yy=np.zeros(12); yy[:]=10.0; yy[2:10]=y
    if term=='L': yy[10]=yy[9]
    else: yy[10]=yy[9]*yy[9]/yy[8]
    return [yy[t]-(0.5*yy[t+1]+0.2*yy[t-1]+x[t]) for t in range(2,10)]
A=np.zeros((8,8)); b=np.zeros(8)
for i,t in enumerate(range(2,10)):
    A[i,i]=1
    if t+1<=9: A[i,i+1]-=0.5
    else: A[i,i]-=0.5
    if t-1>=2: A[i,i-1]-=0.2
    else: b[i]+=0.2*10
    b[i]+=x[t]
yl=np.linalg.solve(A,b)
print("L", ", ".join("%.17g"%v for v in yl))
yg=fsolve(res, yl, args=('G',), xtol=1e-14)
print("G", ", ".join("%.17g"%v for v in yg), max(abs(np.array(res(yg,'G')))))

# Two forward-solution passes of y_t = 0.5 y_{t+1} + x_t, t = 2..9, x_t = 1 + 0.1 t,
# y = 10 before the solve, constant levels after each pass (y_10 = y_9).
def run(alternate):
    y = [10.0] * 12
    x = [1 + 0.1 * t for t in range(12)]
    direction = 1
    for p in range(2):
        order = range(2, 10) if direction > 0 else range(9, 1, -1)
        for t in order:
            y[t] = 0.5 * y[t + 1] + x[t]
        if p == 0:
            y[10] = y[9]
            if alternate:
                direction = -direction
    return y[2:10]
print("both", ", ".join("%.17g" % v for v in run(True)))
print("forward", ", ".join("%.17g" % v for v in run(False)))
