' tolerance: 1e-6
' Period SUR weights on plm's Produc (48 states, 1970-1986) as a pool
' of the states 1..48 in plm's order of states: the coefficients are
' those of R (plm 2.6):
'   data(Produc, package = "plm"); p <- pdata.frame(Produc, index = c("state", "year"))
'   g <- pggls(log(gsp) ~ log(pcap) + log(pc) + log(emp) + unemp, p, model = "pooling"); coef(g); sqrt(diag(vcov(g)))
' The data file: per year, gsp, pcap, pc, emp and unemp of every state.
%tmp = @temppath
wfcreate a 1970 1986
read produc_pool.txt gsp1 gsp2 gsp3 gsp4 gsp5 gsp6 gsp7 gsp8 gsp9 gsp10 gsp11 gsp12 gsp13 gsp14 gsp15 gsp16 gsp17 gsp18 gsp19 gsp20 gsp21 gsp22 gsp23 gsp24 gsp25 gsp26 gsp27 gsp28 gsp29 gsp30 gsp31 gsp32 gsp33 gsp34 gsp35 gsp36 gsp37 gsp38 gsp39 gsp40 gsp41 gsp42 gsp43 gsp44 gsp45 gsp46 gsp47 gsp48 pcap1 pcap2 pcap3 pcap4 pcap5 pcap6 pcap7 pcap8 pcap9 pcap10 pcap11 pcap12 pcap13 pcap14 pcap15 pcap16 pcap17 pcap18 pcap19 pcap20 pcap21 pcap22 pcap23 pcap24 pcap25 pcap26 pcap27 pcap28 pcap29 pcap30 pcap31 pcap32 pcap33 pcap34 pcap35 pcap36 pcap37 pcap38 pcap39 pcap40 pcap41 pcap42 pcap43 pcap44 pcap45 pcap46 pcap47 pcap48 pc1 pc2 pc3 pc4 pc5 pc6 pc7 pc8 pc9 pc10 pc11 pc12 pc13 pc14 pc15 pc16 pc17 pc18 pc19 pc20 pc21 pc22 pc23 pc24 pc25 pc26 pc27 pc28 pc29 pc30 pc31 pc32 pc33 pc34 pc35 pc36 pc37 pc38 pc39 pc40 pc41 pc42 pc43 pc44 pc45 pc46 pc47 pc48 emp1 emp2 emp3 emp4 emp5 emp6 emp7 emp8 emp9 emp10 emp11 emp12 emp13 emp14 emp15 emp16 emp17 emp18 emp19 emp20 emp21 emp22 emp23 emp24 emp25 emp26 emp27 emp28 emp29 emp30 emp31 emp32 emp33 emp34 emp35 emp36 emp37 emp38 emp39 emp40 emp41 emp42 emp43 emp44 emp45 emp46 emp47 emp48 unemp1 unemp2 unemp3 unemp4 unemp5 unemp6 unemp7 unemp8 unemp9 unemp10 unemp11 unemp12 unemp13 unemp14 unemp15 unemp16 unemp17 unemp18 unemp19 unemp20 unemp21 unemp22 unemp23 unemp24 unemp25 unemp26 unemp27 unemp28 unemp29 unemp30 unemp31 unemp32 unemp33 unemp34 unemp35 unemp36 unemp37 unemp38 unemp39 unemp40 unemp41 unemp42 unemp43 unemp44 unemp45 unemp46 unemp47 unemp48
pool p 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48
output(t) {%tmp}/pool-produc
p.ls(wgt=persur) log(gsp?) c log(pcap?) log(pc?) log(emp?) unemp?
output off
shell rm -f {%tmp}/pool-produc*
vector b = p.@coefs
vector s = p.@stderrs
for !i = 1 to 5
  !b = b(!i)
  !s = s(!i)
  shell echo {!b} {!s}
next
