' The annual flow of the Nile at Aswan, 1871-1970: a local level model
' (a random walk observed with noise) estimated by maximum likelihood
' through the Kalman filter, with the log variances as parameters.
' Run: ostrel nile.prg

%file = @runpath + "/data/nile.csv"
wfopen %file

sspace level
level.append @signal flow = mu + [var = exp(c(1))]
level.append @state mu = mu(-1) + [var = exp(c(2))]
level.append @param c(1) 9 c(2) 7
level.ml

' The smoothed level: the flow with its noise taken out.
level.makestates(t=smooth) sm_*
show level
sm_mu.stats
