# Files that compile alone in a unity build, each with the reason it cannot
# share a compile with its neighbours (paths from the top of the checkout).
# tools/unity_batches.py keeps apart the files whose own file-local names
# meet; what it cannot see is two headers that declare one name, which only
# a compile that reads both finds.
set(OSTREL_UNITY_EXCLUDED
  # The pool's options record and the system maker's settings record are
  # both PoolEqTran (the pool's in an inline namespace of its own): a file
  # that reads the pool's options cannot share a compile with one that
  # reads the system builder.
  estimation/pool/pool_options.cpp
  estimation/pool/pool_tests.cpp
  estimation/pool/pool_equations_text.cpp
  estimation/pool/pool_handler.cpp
  tests/estimation/pool/pool_options_test.cpp
  ui/estimation/pool_estimate_dialog.cpp
)
