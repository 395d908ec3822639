-- Planta de demonstração: empresa, configuração, usuários.

INSERT INTO kapro_fis.empresa (codigo_empresa, razao_social, sif)
VALUES (1, 'Frigorífico Vale do Taquari Ltda', '2145'),
       (2, 'Frigorífico Vale do Taquari Ltda - Filial Lajeado', '3310');

INSERT INTO kapro.config_kapro
       (id_config_kapro, arquivo_balanca, utiliza_rendimento,
        permite_data_abate_impres_etq, utiliza_wf_producao)
VALUES (1, NULL, 0, 1, 0);

INSERT INTO kapro.usuario_empresa (usuario, codigo_empresa) VALUES
    ('OPERADOR', 1),
    ('OPERADOR', 2),
    ('SUPERVISOR', 1),
    ('SUPERVISOR', 2),
    ('SEMDIREITO', 1),
    ('SEMESTORNO', 1);

INSERT INTO kapro_rh.funcionario
       (codigo_funcionario, nome, username,
        imprimir_etiqueta_desossa, imprimir_etiqueta_miudos, imprimir_etiqueta_tendal,
        imprimir_etiqueta_embutidos, imprimir_etiq_industrializado,
        utiliza_peso_padrao, permite_reimpressao_etiquetas, permite_alterar_lote_imp_eqta,
        solicita_senha_altera_lote, permite_alterar_data_impressa, permite_impressao_2_via)
VALUES (101, 'João Carlos da Silva', 'OPERADOR',
        1, 0, 1, 1, 0,
        0, 0, 1,
        1, 0, 0),
       (102, 'Marlene Schneider', 'SUPERVISOR',
        1, 1, 1, 1, 1,
        1, 1, 1,
        0, 1, 1),
       -- Cadastrado nas linhas, mas sem nenhum direito de etiqueta: não vê linha.
       (103, 'Paulo Roberto Kunz', 'SEMDIREITO',
        0, 0, 0, 0, 0,
        0, 0, 0,
        0, 0, 0),
       -- Só desossa e sem permissão de estorno.
       (104, 'Cláudia Ferreira Lopes', 'SEMESTORNO',
        1, 0, 0, 0, 0,
        0, 0, 0,
        0, 0, 0);
