// Keeps a layer library valid while its folders hold no sources yet.
