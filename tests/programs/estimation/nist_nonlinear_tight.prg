' tolerance: 1e-6
' Written by make_nist_nonlinear.py, which says where the data and the
' certified values come from and which fits are left out.
' Nonlinear least squares on the NIST StRD nonlinear regression sets from
' both of NIST's starts, with C=1E-12, M=1000: every fit
' reaches the certified coefficients, standard errors and
' residual sum of squares (Lanczos1: the coefficients).
output(t) /dev/null
wfcreate(wf=misra1a) u 14
vector(14) xv
xv.fill 77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0
vector(14) yv
yv.fill 10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 500.0
c(2) = 0.0001
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*(1-exp(-C(2)*x))
!b0 = c(1)
!b1 = c(2)
!s = eq1.@ssr
shell echo Misra1a start 1
shell echo {!b0} {!b1}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
c(1) = 250.0
c(2) = 0.0005
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*(1-exp(-C(2)*x))
!b0 = c(1)
!b1 = c(2)
!s = eq2.@ssr
shell echo Misra1a start 2
shell echo {!b0} {!b1}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
wfclose
wfcreate(wf=misra1b) u 14
vector(14) xv
xv.fill 77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0
vector(14) yv
yv.fill 10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 500.0
c(2) = 0.0001
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*(1-(1+C(2)*x/2)^(-2))
!b0 = c(1)
!b1 = c(2)
!s = eq1.@ssr
shell echo Misra1b start 1
shell echo {!b0} {!b1}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
c(1) = 300.0
c(2) = 0.0002
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*(1-(1+C(2)*x/2)^(-2))
!b0 = c(1)
!b1 = c(2)
!s = eq2.@ssr
shell echo Misra1b start 2
shell echo {!b0} {!b1}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
wfclose
wfcreate(wf=misra1c) u 14
vector(14) xv
xv.fill 77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0
vector(14) yv
yv.fill 10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 500.0
c(2) = 0.0001
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*(1-(1+2*C(2)*x)^(-0.5))
!b0 = c(1)
!b1 = c(2)
!s = eq1.@ssr
shell echo Misra1c start 1
shell echo {!b0} {!b1}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
c(1) = 600.0
c(2) = 0.0002
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*(1-(1+2*C(2)*x)^(-0.5))
!b0 = c(1)
!b1 = c(2)
!s = eq2.@ssr
shell echo Misra1c start 2
shell echo {!b0} {!b1}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
wfclose
wfcreate(wf=misra1d) u 14
vector(14) xv
xv.fill 77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0
vector(14) yv
yv.fill 10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 500.0
c(2) = 0.0001
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*C(2)*x*((1+C(2)*x)^(-1))
!b0 = c(1)
!b1 = c(2)
!s = eq1.@ssr
shell echo Misra1d start 1
shell echo {!b0} {!b1}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
c(1) = 450.0
c(2) = 0.0003
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*C(2)*x*((1+C(2)*x)^(-1))
!b0 = c(1)
!b1 = c(2)
!s = eq2.@ssr
shell echo Misra1d start 2
shell echo {!b0} {!b1}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
wfclose
wfcreate(wf=danwood) u 6
vector(6) xv
xv.fill 1.309, 1.471, 1.49, 1.565, 1.611, 1.68
vector(6) yv
yv.fill 2.138, 3.421, 3.597, 4.34, 4.882, 5.66
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 1.0
c(2) = 5.0
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*x^C(2)
!b0 = c(1)
!b1 = c(2)
!s = eq1.@ssr
shell echo DanWood start 1
shell echo {!b0} {!b1}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
c(1) = 0.7
c(2) = 4.0
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*x^C(2)
!b0 = c(1)
!b1 = c(2)
!s = eq2.@ssr
shell echo DanWood start 2
shell echo {!b0} {!b1}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
wfclose
wfcreate(wf=boxbod) u 6
vector(6) xv
xv.fill 1.0, 2.0, 3.0, 5.0, 7.0, 10.0
vector(6) yv
yv.fill 109.0, 149.0, 149.0, 191.0, 213.0, 224.0
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 1.0
c(2) = 1.0
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*(1-exp(-C(2)*x))
!b0 = c(1)
!b1 = c(2)
!s = eq1.@ssr
shell echo BoxBOD start 1
shell echo {!b0} {!b1}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
c(1) = 100.0
c(2) = 0.75
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*(1-exp(-C(2)*x))
!b0 = c(1)
!b1 = c(2)
!s = eq2.@ssr
shell echo BoxBOD start 2
shell echo {!b0} {!b1}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
shell echo {!e0} {!e1}
shell echo ssr {!s}
wfclose
wfcreate(wf=mgh09) u 11
vector(11) xv
xv.fill 4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625
vector(11) yv
yv.fill 0.1957, 0.1947, 0.1735, 0.16, 0.0844, 0.0627, 0.0456, 0.0342, 0.0323, 0.0235, 0.0246
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 25.0
c(2) = 39.0
c(3) = 41.5
c(4) = 39.0
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*(x^2+x*C(2))/(x^2+x*C(3)+C(4))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!s = eq1.@ssr
shell echo MGH09 start 1
shell echo {!b0} {!b1} {!b2} {!b3}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
!e2 = eq1.@stderrs(3)
!e3 = eq1.@stderrs(4)
shell echo {!e0} {!e1} {!e2} {!e3}
shell echo ssr {!s}
c(1) = 0.25
c(2) = 0.39
c(3) = 0.415
c(4) = 0.39
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*(x^2+x*C(2))/(x^2+x*C(3)+C(4))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!s = eq2.@ssr
shell echo MGH09 start 2
shell echo {!b0} {!b1} {!b2} {!b3}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
!e2 = eq2.@stderrs(3)
!e3 = eq2.@stderrs(4)
shell echo {!e0} {!e1} {!e2} {!e3}
shell echo ssr {!s}
wfclose
wfcreate(wf=mgh10) u 16
vector(16) xv
xv.fill 50.0, 55.0, 60.0, 65.0, 70.0, 75.0, 80.0, 85.0, 90.0, 95.0, 100.0, 105.0, 110.0, 115.0, 120.0, 125.0
vector(16) yv
yv.fill 34780.0, 28610.0, 23650.0, 19630.0, 16370.0, 13720.0, 11540.0, 9744.0, 8261.0, 7030.0, 6005.0, 5147.0, 4427.0, 3820.0, 3307.0, 2872.0
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 0.02
c(2) = 4000.0
c(3) = 250.0
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*exp(C(2)/(x+C(3)))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!s = eq2.@ssr
shell echo MGH10 start 2
shell echo {!b0} {!b1} {!b2}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
!e2 = eq2.@stderrs(3)
shell echo {!e0} {!e1} {!e2}
shell echo ssr {!s}
wfclose
wfcreate(wf=rat42) u 9
vector(9) xv
xv.fill 9.0, 14.0, 21.0, 28.0, 42.0, 57.0, 63.0, 70.0, 79.0
vector(9) yv
yv.fill 8.93, 10.8, 18.59, 22.33, 39.35, 56.11, 61.73, 64.62, 67.08
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 100.0
c(2) = 1.0
c(3) = 0.1
equation eq1.ls(c=1e-12, m=1000) Y = C(1)/(1+exp(C(2)-C(3)*x))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!s = eq1.@ssr
shell echo Rat42 start 1
shell echo {!b0} {!b1} {!b2}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
!e2 = eq1.@stderrs(3)
shell echo {!e0} {!e1} {!e2}
shell echo ssr {!s}
c(1) = 75.0
c(2) = 2.5
c(3) = 0.07
equation eq2.ls(c=1e-12, m=1000) Y = C(1)/(1+exp(C(2)-C(3)*x))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!s = eq2.@ssr
shell echo Rat42 start 2
shell echo {!b0} {!b1} {!b2}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
!e2 = eq2.@stderrs(3)
shell echo {!e0} {!e1} {!e2}
shell echo ssr {!s}
wfclose
wfcreate(wf=rat43) u 15
vector(15) xv
xv.fill 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0
vector(15) yv
yv.fill 16.08, 33.83, 65.8, 97.2, 191.55, 326.2, 386.87, 520.53, 590.03, 651.92, 724.93, 699.56, 689.96, 637.56, 717.41
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 100.0
c(2) = 10.0
c(3) = 1.0
c(4) = 1.0
equation eq1.ls(c=1e-12, m=1000) Y = C(1)/((1+exp(C(2)-C(3)*x))^(1/C(4)))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!s = eq1.@ssr
shell echo Rat43 start 1
shell echo {!b0} {!b1} {!b2} {!b3}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
!e2 = eq1.@stderrs(3)
!e3 = eq1.@stderrs(4)
shell echo {!e0} {!e1} {!e2} {!e3}
shell echo ssr {!s}
c(1) = 700.0
c(2) = 5.0
c(3) = 0.75
c(4) = 1.3
equation eq2.ls(c=1e-12, m=1000) Y = C(1)/((1+exp(C(2)-C(3)*x))^(1/C(4)))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!s = eq2.@ssr
shell echo Rat43 start 2
shell echo {!b0} {!b1} {!b2} {!b3}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
!e2 = eq2.@stderrs(3)
!e3 = eq2.@stderrs(4)
shell echo {!e0} {!e1} {!e2} {!e3}
shell echo ssr {!s}
wfclose
wfcreate(wf=lanczos3) u 24
vector(24) xv
xv.fill 0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05, 1.1, 1.15
vector(24) yv
yv.fill 2.5134, 2.0443, 1.6684, 1.3664, 1.1232, 0.9269, 0.7679, 0.6389, 0.5338, 0.4479, 0.3776, 0.3197, 0.272, 0.2325, 0.1997, 0.1723, 0.1493, 0.1301, 0.1138, 0.1, 0.0883, 0.0783, 0.0698, 0.0624
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 1.2
c(2) = 0.3
c(3) = 5.6
c(4) = 5.5
c(5) = 6.5
c(6) = 7.6
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!b4 = c(5)
!b5 = c(6)
!s = eq1.@ssr
shell echo Lanczos3 start 1
shell echo {!b0} {!b1} {!b2} {!b3} {!b4} {!b5}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
!e2 = eq1.@stderrs(3)
!e3 = eq1.@stderrs(4)
!e4 = eq1.@stderrs(5)
!e5 = eq1.@stderrs(6)
shell echo {!e0} {!e1} {!e2} {!e3} {!e4} {!e5}
shell echo ssr {!s}
c(1) = 0.5
c(2) = 0.7
c(3) = 3.6
c(4) = 4.2
c(5) = 4.0
c(6) = 6.3
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!b4 = c(5)
!b5 = c(6)
!s = eq2.@ssr
shell echo Lanczos3 start 2
shell echo {!b0} {!b1} {!b2} {!b3} {!b4} {!b5}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
!e2 = eq2.@stderrs(3)
!e3 = eq2.@stderrs(4)
!e4 = eq2.@stderrs(5)
!e5 = eq2.@stderrs(6)
shell echo {!e0} {!e1} {!e2} {!e3} {!e4} {!e5}
shell echo ssr {!s}
wfclose
wfcreate(wf=lanczos1) u 24
vector(24) xv
xv.fill 0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05, 1.1, 1.15
vector(24) yv
yv.fill 2.5134, 2.044333373291, 1.668404436564, 1.366418021208, 1.123232487372, 0.9268897180037, 0.7679338563728, 0.6388775523106, 0.5337835317402, 0.4479363617347, 0.377584788435, 0.3197393199326, 0.2720130773746, 0.2324965529032, 0.1996589546065, 0.1722704126914, 0.1493405660168, 0.1300700206922, 0.1138119324644, 0.1000415587559, 0.0883320908454, 0.0783354401935, 0.06976693743449, 0.06239312536719
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 1.2
c(2) = 0.3
c(3) = 5.6
c(4) = 5.5
c(5) = 6.5
c(6) = 7.6
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!b4 = c(5)
!b5 = c(6)
!s = eq1.@ssr
shell echo Lanczos1 start 1
shell echo {!b0} {!b1} {!b2} {!b3} {!b4} {!b5}
c(1) = 0.5
c(2) = 0.7
c(3) = 3.6
c(4) = 4.2
c(5) = 4.0
c(6) = 6.3
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!b4 = c(5)
!b5 = c(6)
!s = eq2.@ssr
shell echo Lanczos1 start 2
shell echo {!b0} {!b1} {!b2} {!b3} {!b4} {!b5}
wfclose
wfcreate(wf=lanczos2) u 24
vector(24) xv
xv.fill 0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05, 1.1, 1.15
vector(24) yv
yv.fill 2.5134, 2.04433, 1.6684, 1.36642, 1.12323, 0.92689, 0.767934, 0.638878, 0.533784, 0.447936, 0.377585, 0.319739, 0.272013, 0.232497, 0.199659, 0.17227, 0.149341, 0.13007, 0.113812, 0.100042, 0.0883321, 0.0783354, 0.0697669, 0.0623931
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 1.2
c(2) = 0.3
c(3) = 5.6
c(4) = 5.5
c(5) = 6.5
c(6) = 7.6
equation eq1.ls(c=1e-12, m=1000) Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!b4 = c(5)
!b5 = c(6)
!s = eq1.@ssr
shell echo Lanczos2 start 1
shell echo {!b0} {!b1} {!b2} {!b3} {!b4} {!b5}
!e0 = eq1.@stderrs(1)
!e1 = eq1.@stderrs(2)
!e2 = eq1.@stderrs(3)
!e3 = eq1.@stderrs(4)
!e4 = eq1.@stderrs(5)
!e5 = eq1.@stderrs(6)
shell echo {!e0} {!e1} {!e2} {!e3} {!e4} {!e5}
shell echo ssr {!s}
c(1) = 0.5
c(2) = 0.7
c(3) = 3.6
c(4) = 4.2
c(5) = 4.0
c(6) = 6.3
equation eq2.ls(c=1e-12, m=1000) Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!b4 = c(5)
!b5 = c(6)
!s = eq2.@ssr
shell echo Lanczos2 start 2
shell echo {!b0} {!b1} {!b2} {!b3} {!b4} {!b5}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
!e2 = eq2.@stderrs(3)
!e3 = eq2.@stderrs(4)
!e4 = eq2.@stderrs(5)
!e5 = eq2.@stderrs(6)
shell echo {!e0} {!e1} {!e2} {!e3} {!e4} {!e5}
shell echo ssr {!s}
wfclose
wfcreate(wf=mgh17) u 33
vector(33) xv
xv.fill 0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0, 110.0, 120.0, 130.0, 140.0, 150.0, 160.0, 170.0, 180.0, 190.0, 200.0, 210.0, 220.0, 230.0, 240.0, 250.0, 260.0, 270.0, 280.0, 290.0, 300.0, 310.0, 320.0
vector(33) yv
yv.fill 0.844, 0.908, 0.932, 0.936, 0.925, 0.908, 0.881, 0.85, 0.818, 0.784, 0.751, 0.718, 0.685, 0.658, 0.628, 0.603, 0.58, 0.558, 0.538, 0.522, 0.506, 0.49, 0.478, 0.467, 0.457, 0.448, 0.438, 0.431, 0.424, 0.42, 0.414, 0.411, 0.406
series x
series y
mtos(xv, x)
mtos(yv, y)
c(1) = 0.5
c(2) = 1.5
c(3) = -1.0
c(4) = 0.01
c(5) = 0.02
equation eq2.ls(c=1e-12, m=1000) Y = C(1)+C(2)*exp(-x*C(4))+C(3)*exp(-x*C(5))
!b0 = c(1)
!b1 = c(2)
!b2 = c(3)
!b3 = c(4)
!b4 = c(5)
!s = eq2.@ssr
shell echo MGH17 start 2
shell echo {!b0} {!b1} {!b2} {!b3} {!b4}
!e0 = eq2.@stderrs(1)
!e1 = eq2.@stderrs(2)
!e3 = eq2.@stderrs(3)
!e2 = eq2.@stderrs(4)
!e4 = eq2.@stderrs(5)
shell echo {!e0} {!e1} {!e2} {!e3} {!e4}
shell echo ssr {!s}
wfclose
