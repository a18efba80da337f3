' String variables join and compare, and a program's command lines have
' their braces replaced before they run: the option list of LS grows to
' 21 options, one more than a command takes.
%a = "1,2,3,4,5,6,7,8,9,10"
%b = %a + ",11,12,13,14,15,16,17,18,19,20,21"
!n = 1 / (%b <> %a)
ls({%b}) y c x
