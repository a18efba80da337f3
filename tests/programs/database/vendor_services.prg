' The vendor data services in a program on a system without the vendors'
' libraries: HFETCH, HLABEL and HCONVERT each stop naming the missing
' library, and HFETCH with nothing to fetch from does nothing.
%tmp = @temppath
run(10) vendor_services_body.txt
