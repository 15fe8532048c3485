// The shared library libnwGrid.so: the control and its logic are linked in
// whole from their static libraries; only the class nwGrid is exported.
