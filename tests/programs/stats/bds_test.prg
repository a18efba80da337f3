' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' mask: \d\.\d{4} +\d\.\d{4} *(?=\n)
' tolerance: 1e-6
' The BDS test of the second series of statsmodels' tsa/tests/results/
' bds_data.csv, with a fixed epsilon and with the fraction-of-pairs
' epsilon and bootstrap probabilities (masked with the normal ones beside
' them: they come from the random draws); the z-statistics go to a vector. Expected values from numpy 1.24
' and statsmodels 0.13.5 (tsa._bds): I = distance_indicators(x, e), e kept
' off every pairwise distance since statsmodels counts strictly below it;
' the correlation integrals c(k, n) = correlation_sums(I, m); c = I.sum(1),
' S1 = c.sum(), S2 = (c**2).sum(), C = S1 / n**2, K = S2 / n**3; with
' N = n - k + 1, c1 = I[:N, :N][np.triu_indices(N, 1)].mean(),
' w = c(k, n) - c1**k, v = 4 (K^k + 2 sum_j K^(k-j) C^(2j) + (k-1)^2 C^(2k)
' - k^2 K C^(2k-2)), z = w / sqrt(v / N). For the fraction-of-pairs run the
' same at the epsilon shown, whose pair fraction
' ((np.abs(x[:, None] - x) <= e).sum() - 50) / 2 / 1225 = 0.69959 is 0.7
' within 0.005.
wfcreate u 50
series y
y.fill 1.80509751881082,-0.481647363694637,0.620379801298422,0.612123492650849,-0.162310976918126,0.81187317855386,2.19683354634753,2.04919033740619,1.63244563948047,0.254271192814055,0.491188279272559,-0.324086578737118,-1.66205024385863,1.76773385087297,0.0258010486478081,1.12851083359018,-2.38035806139704,-1.06026555215253,0.937140540182908,0.854451720330554,1.46072940310409,-1.41309877788919,0.567403253424482,0.583187653435685,-1.30679883346442,0.294465403072536,0.617253665579483,0.974274127278477,0.618212037952617,0.521369193447754,0.902503795921803,0.637454432668164,0.864301132969558,0.251117740990594,0.21506908070296,0.609476044774055,0.383444635430351,0.755271044559777,0.379736242815852,0.794972063507885,0.905691135907546,0.984026173362508,0.587947973515838,0.00946405157446861,0.320792069192976,0.559456733288243,0.514917560154572,0.0897118621505797,0.683250573696569,0.709972049575299
show y.bdstest(m=v, e=1.00005, d=5)
rndseed 12345
show y.bdstest(m=p,e=0.7,d=6,b=1000,o=zv)
show zv
