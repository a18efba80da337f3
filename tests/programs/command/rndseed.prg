' RNDSEED: after RNDSEED 1 two @RND give the same two numbers every time;
' an unknown generator type (1610) and a seed outside 32 bits (65) leave
' both the generator's type and its state as they were, so the draws after
' them continue the MT sequence seeded with 7; a first option that is not
' TYPE= is ignored with every later one, so RNDSEED(SEED=3, TYPE=LE) 5
' seeds the current MT generator with 5.
run(10) rndseed_body.txt
