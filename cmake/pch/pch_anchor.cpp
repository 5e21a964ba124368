// Defines one zero-initialized global int and nothing else.
int varnholm_pch_anchor;
