libration_bench(planets astro)
add_dependencies(planets_bench planet-files)
