// Placeholder so that a layer with no modules yet still forms a library.
