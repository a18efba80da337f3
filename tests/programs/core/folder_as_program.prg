' ostrel given a folder as its program says that it is a folder.
' program: ../core
