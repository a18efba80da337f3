suppressMessages(library(data.table)); d <- fread("/tmp/sp/wide300000.csv"); cat(sum(d[[ncol(d)]]), "\n")
