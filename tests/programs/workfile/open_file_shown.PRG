scalar s = 1
show s
