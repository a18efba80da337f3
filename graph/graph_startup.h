// Start-up of the graph library.
#pragma once

// Makes graphs loadable from workfiles: registers the reader of record 79
// with the object factory.
void StartGraph();
