' Monthly accidental deaths in the USA, 1973-1978: a strongly seasonal
' series. A seasonal autoregression of its seasonal difference, and a
' forecast of the last year from the first five.
' Run: ostrel usaccdeaths.prg

%file = @runpath + "/data/usaccdeaths.csv"
wfopen %file
pagestruct(freq=m, start=1973m1)

deaths.stats
equation deaths_ar.ls d(deaths, 1, 12) ar(1) sar(12)

' Estimated on 1973-1977 only, then forecast over 1978.
smpl 1973m1 1977m12
equation fit77.ls d(deaths, 1, 12) ar(1) sar(12)
smpl 1978m1 1978m12
fit77.forecast deaths_f
' The forecasts beside what happened.
group outcome deaths deaths_f
show outcome
smpl @all
