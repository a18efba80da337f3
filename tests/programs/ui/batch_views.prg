' mask: =+\nDependent Variable[\s\S]*?Prob\(F-statistic\)[^\n]*\n=+\n
' mask: =+\nDependent Variable: YV[\s\S]*?Durbin-Watson stat[^\n]*\n=+\n
' mask: Date: [^\n]*
' A view typed in a batch run is shown as the terminal shows it, never
' refused as "not available": a table as text, a graph (an equation's or a
' series', the conditional deviation and variance of an ARCH equation) as
' a PNG in the working folder (here the run's own) whose path is printed. The
' correlogram's numbers are from R:
'   t<-0:10; y<-1+2*t+sin(t); e<-resid(lm(y~t))
'   acf(e,lag.max=2,plot=FALSE)      # 0.454107 -0.364908
'   pacf(e,lag.max=2,plot=FALSE)     # 0.454107 -0.719491
'   Box.test(e,lag=1,type="Ljung")   # 2.94886, p 0.0859
'   Box.test(e,lag=2,type="Ljung")   # 5.06459, p 0.0795
%tmp = @temppath
cd {%tmp}
wfcreate a 1990 2000
series x = @trend
series y = 1 + 2*x + @sin(x)
equation batchv_eq.ls y c x
batchv_eq.correl(2)
batchv_eq.hist
rename x batchv_x
batchv_x.hist
shell head -c 4 batchv_eq_graph.png | tail -c 3; echo
shell head -c 4 batchv_x_graph.png | tail -c 3; echo
wfcreate u 300
rndseed 3
series yv = 0.5 + nrnd
equation batchv_arch.arch yv c
batchv_arch.garch
batchv_arch.garch(v)
shell head -c 4 batchv_arch_graph_2.png | tail -c 3; echo
