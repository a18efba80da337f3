' The views of a pool that need its estimates say that the pool's
' estimates are not valid when it has none, each error logged while the
' run goes on.
run(5) pool_unestimated_views_body.txt
