' The refusals of the panel unit-root and cointegration views, each
' logged while the run goes on: unknown options (1014), Breitung without a
' trend and Hadri without terms (1401), a third difference (1130), a lag
' vector with a missing entry (704) and a maximum-lag vector of four
' entries for ten cross-sections (215), a group of one series (626),
' Pedroni over eight series (1434, never a silent Kao test), a bad maximum lag (1912), a negative COINT lag (428),
' UROOT and COINT of a pool on a panel page (1301), and the Fisher
' combination of two cross-sections of which one is too short (711).
run(20) panel_unit_root_errors_body.txt
