' The refusals of the panel unit-root and cointegration views, each
' logged while the run goes on: unknown options (1014), Breitung without a
' trend and Hadri without terms (1401), a third difference (1130), a lag
' vector with a missing entry (704) and a maximum-lag vector of four
' entries for ten cross-sections (215), a group of one series (626),
' Pedroni over eight series (1434, never a silent Kao test), a bad
' maximum lag (1912), a negative COINT lag (428), Pedroni over a sample
' that meets no cross-section (1093), UROOT and COINT of a pool on a
' panel page (1301), the Fisher combination of two cross-sections of
' which one is too short (711), and in a program a pool's UROOT and COINT
' without their series (14) and COINT naming a pool series twice (717).
run(20) panel_unit_root_errors_body.txt
